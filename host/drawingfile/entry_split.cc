#include "drawingfile/entry_split.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <system_error>
#include <vector>

#include "drawingfile/entry_events.h"
#include "drawingfile/file_text_stream.h"

namespace drawingfile {
namespace {

// How far from where it is looked for a part's start may be.
constexpr size_t kStartWindow = 1 << 16;
// Guesses of a part's start, each after the last.
constexpr int kGuesses = 8;

constexpr std::string_view kType = "\"type\"";
constexpr std::string_view kName = "\"name\"";

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

EntrySplit::EntrySplit(int fd, uint64_t size, uint64_t partBytes, bool strictFields, bool inTurn)
    : mFd(fd), mSize(size), mPartBytes(partBytes), mStrictFields(strictFields), mInTurn(inTurn) {}

EntrySplit::~EntrySplit() {
  stop();
  if (mThread.joinable()) mThread.join();
}

bool EntrySplit::start() {
  try {
    mThread = std::thread([this] { run(); });
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

void EntrySplit::stop() {
  {
    std::lock_guard<std::mutex> lock(mMutex);
    mQuit = true;
  }
  for (Slot& s : mSlots) s.queue.stop();
  mChanged.notify_all();
}

void EntrySplit::partTaken(uint32_t slot) {
  {
    std::lock_guard<std::mutex> lock(mMutex);
    mSlots[slot].free = true;
  }
  mChanged.notify_all();
}

void EntrySplit::drop(std::unique_lock<std::mutex>& lock) {
  Slot& slot = mSlots[mSlot];
  if (mState == kPosted) {
    mState = kIdle;  // the second parse has not begun on it
    return;
  }
  if (mState == kParsing || mState == kSearching) {
    mDropping = true;
    slot.queue.stop();
    mChanged.wait(lock, [this] { return mState == kDone || mState == kNoStart || mQuit; });
    mDropping = false;
  }
  if (mState == kDone || mState == kNoStart) {
    slot.free = true;  // the reader never saw it
    mThrown = nullptr;
    mState = kIdle;
  }
}

EntrySplit::Turn EntrySplit::atEntityEnd(uint64_t at, uint64_t* resume, uint32_t* slot,
                                         bool* ok) {
  std::unique_lock<std::mutex> lock(mMutex);
  if (mQuit) return kGoOn;
  switch (mState) {
    case kIdle:
      if (at >= mNextOffer && at + mPartBytes < mSize) {
        mFrom = at + mPartBytes;
        mSlot = (mSlot + 1) % kSlots;
        mState = kPosted;
        lock.unlock();
        mChanged.notify_all();
      }
      return kGoOn;
    case kPosted:
    case kSearching:
      if (mInTurn && !mQuit) {  // the guess is waited for (tests)
        mChanged.wait(lock, [this] {
          return (mState != kPosted && mState != kSearching) || mQuit;
        });
        lock.unlock();
        return atEntityEnd(at, resume, slot, ok);
      }
      if (at <= mFrom) return kGoOn;
      // Past where the part was to be looked for: the main parse has taken it.
      drop(lock);
      mNextOffer = at + mPartBytes;
      return kGoOn;
    case kNoStart:
      drop(lock);
      mNextOffer = at + mPartBytes;
      return kGoOn;
    case kParsing:
    case kDone:
      if (at < mStart) return kGoOn;
      if (at > mStart) {  // the guess was no end of an entity of this list
        drop(lock);
        mNextOffer = at + mPartBytes;
        return kGoOn;
      }
      // The part begins here: its end, whatever it is, is the file's.
      mJoining = true;
      mChanged.wait(lock, [this] { return mState == kDone || mQuit; });
      mJoining = false;
      if (mState != kDone) return kGoOn;
      if (mReadFailed) {  // the main parse reads the part itself, and meets the failure
        drop(lock);
        mNextOffer = mSize;
        return kGoOn;
      }
      if (mThrown) {
        std::exception_ptr thrown = mThrown;
        mThrown = nullptr;
        std::rethrow_exception(thrown);
      }
      *resume = mEnd;
      *slot = mSlot;
      *ok = mOk;
      mState = kIdle;
      mNextOffer = mEnd;
      return kTaken;
  }
  return kGoOn;
}

uint64_t EntrySplit::findStart(uint64_t from) {
  std::vector<char> text(kStartWindow);
  ssize_t n;
  do {
    n = pread(mFd, text.data(), text.size(), static_cast<off_t>(from));
  } while (n < 0 && errno == EINTR);
  if (n <= 0) return 0;
  size_t end = static_cast<size_t>(n);
  for (size_t i = 0; i < end; ++i) {
    if (text[i] != '}') continue;
    size_t j = i + 1;
    while (j < end && blank(text[j])) ++j;
    if (j >= end || text[j] != ',') continue;
    ++j;
    while (j < end && blank(text[j])) ++j;
    if (j >= end || text[j] != '{') continue;
    ++j;
    while (j < end && blank(text[j])) ++j;
    // An entity as the writer writes it, its type first: not the next block of
    // the list of blocks, which begins with its name.
    if (end - j >= kType.size() && std::memcmp(text.data() + j, kType.data(), kType.size()) == 0)
      return from + i + 1;
  }
  return 0;
}

bool EntrySplit::endsBlock(uint64_t at) {
  char text[256];
  ssize_t n;
  do {
    n = pread(mFd, text, sizeof text, static_cast<off_t>(at));
  } while (n < 0 && errno == EINTR);
  size_t end = n > 0 ? static_cast<size_t>(n) : 0;
  size_t j = 0;
  auto skip = [&] {
    while (j < end && blank(text[j])) ++j;
  };
  auto take = [&](char c) {
    skip();
    if (j >= end || text[j] != c) return false;
    ++j;
    return true;
  };
  // The list, then the block; then the list of blocks ends, or the next block
  // begins with its name.
  if (!take(']') || !take('}')) return false;
  if (take(']')) return true;
  if (!take(',') || !take('{')) return false;
  skip();
  return end - j >= kName.size() && std::memcmp(text + j, kName.data(), kName.size()) == 0;
}

void EntrySplit::run() {
  for (;;) {
    uint64_t from;
    uint32_t slotIndex;
    {
      std::unique_lock<std::mutex> lock(mMutex);
      mChanged.wait(lock, [this] {
        return mQuit || (mState == kPosted && mSlots[mSlot].free);
      });
      if (mQuit) return;
      from = mFrom;
      slotIndex = mSlot;
      mSlots[slotIndex].free = false;
      mState = kSearching;
    }
    // Guess after guess, until a part looks like one: it runs its whole length,
    // or to a list that ends a block. A guess inside an entity (a list of
    // graphics or edges, a text) soon ends at that list's end or in text that is
    // no JSON; the next guess is looked for after it. Once the main parse waits
    // at the guess, it is the file's, and so is how the part ends.
    uint64_t limit = from + 4 * mPartBytes;
    for (int guess = 0;; ++guess) {
      uint64_t start = guess < kGuesses && from < limit ? findStart(from) : 0;
      EntryQueue& queue = mSlots[slotIndex].queue;
      queue.reopen();
      {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mQuit) return;
        if (start < 2 || mDropping) {  // none, or no room for the list's opening
          mState = kNoStart;
          break;
        }
        mStart = start;
        mState = kParsing;
      }
      mChanged.notify_all();
      bool ended = false;
      bool readFailed = false;
      uint64_t end = 0;
      rapidjson::ParseResult result;
      std::exception_ptr thrown;
      try {
        // The text from the start on, as the rest of a list whose first item (the
        // 0 before it) is none of the file's.
        FileTextStream stream(mFd, start, "[0");
        StreamEntryEvents<FileTextStream> events(&queue, mStrictFields, &stream);
        if (mPremake) events.premakeGraphics();
        events.continueEntities(start + mPartBytes);
        JsonReader parser;
        if (!events.stopped()) result = parser.Parse<kParseFlags>(stream, events);
        events.finish();
        ended = events.partEnded();
        end = events.partEnd();
        readFailed = stream.failed();
        if (!ended) end = result.IsError() ? result.Offset() : stream.Tell();
      } catch (...) {
        thrown = std::current_exception();
      }
      queue.finish();
      bool likely = !thrown && !readFailed && ended &&
                    (end >= start + mPartBytes || endsBlock(end));
      {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mJoining || mDropping || mQuit || likely || thrown) {
          mOk = ended;
          mReadFailed = readFailed;
          mEnd = end;
          mResult = result;
          mThrown = thrown;
          mState = kDone;
          break;
        }
        mState = kSearching;  // the main parse has not come to the guess
        from = mFrom = std::max(end, start) + 1;
      }
    }
    mChanged.notify_all();
  }
}

}  // namespace drawingfile
