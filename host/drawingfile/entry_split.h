// A block's entities parsed in two places at once. The parse of the whole file
// (the main parse) takes the entities up to a place further on; a second parse, on
// a thread of its own, begins there, at what looks like the end of an entity in a
// list of entities, and takes the entities after it into batches of its own, a
// part of the text at a time. Whether it guessed right is known only when the
// main parse comes to that place: if the main parse ends an entity of a block's
// list exactly there, the reader takes the part's batches next and the main parse
// goes on where the part ended; if not, the part is dropped. Either way the reader
// sees the file's entries, refusals and warnings in the order of the file.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>

#include "drawingfile/entry_queue.h"
#include "drawingfile/rapidjson_headers.h"

namespace drawingfile {

class EntrySplit {
 public:
  // The text of fd, size bytes; each part about partBytes long. inTurn: the main
  // parse waits for each guess of where a part begins (tests, so that parts are
  // taken however the threads run).
  EntrySplit(int fd, uint64_t size, uint64_t partBytes, bool strictFields, bool inTurn = false);
  ~EntrySplit();  // stops the second parse and waits for it
  EntrySplit(const EntrySplit&) = delete;
  EntrySplit& operator=(const EntrySplit&) = delete;

  // The second parse's thread; false when none could be had (nothing is split).
  bool start();
  // Before start: the parts' proxy graphics are made on the second parse's
  // thread, ahead of the reader (EntryEvents).
  void premakeGraphics() { mPremake = true; }
  // Nothing more is taken: a waiting main parse and the second parse stop.
  void stop();

  // ---- The main parse, at the end of an entity of a block's list whose block is
  // made, at offset `at` just after the entity.
  enum Turn { kGoOn, kTaken };
  // kTaken: a part begins at `at`, in batches of slot *slot; the main parse goes on
  // at *resume. *ok is false when the part ended in a refusal (among its batches)
  // or in text that is no JSON (result()); the main parse then stops there.
  Turn atEntityEnd(uint64_t at, uint64_t* resume, uint32_t* slot, bool* ok);
  // Why the part that the main parse took stopped, when it was text that is no JSON.
  rapidjson::ParseResult result() const { return mResult; }

  // ---- The reader, at the item that says a part comes: its batches, in order,
  // then partTaken.
  EntryQueue& partQueue(uint32_t slot) { return mSlots[slot].queue; }
  void partTaken(uint32_t slot);

 private:
  // kPosted: a part is to be looked for; kSearching: the second parse looks for
  // its start; kParsing: it parses a guess; kDone and kNoStart: it has stopped.
  enum State { kIdle, kPosted, kSearching, kNoStart, kParsing, kDone };
  struct Slot {
    EntryQueue queue{EntryQueue::Growing()};
    bool free = true;
  };
  void run();
  // The offset just after the first "}" at or after from that a "," and a "{"
  // and a "type" key follow (blanks between), or 0 when none is found near.
  uint64_t findStart(uint64_t from);
  // Whether the list that closes at `at` is a block's entities, as the writer
  // writes a block: its last member, the next block beginning with its name.
  bool endsBlock(uint64_t at);
  // Drops the part being parsed, once the second parse has stopped. Lock held.
  void drop(std::unique_lock<std::mutex>& lock);

  int mFd;
  uint64_t mSize;
  uint64_t mPartBytes;
  bool mStrictFields;
  bool mPremake = false;
  bool mInTurn;
  std::thread mThread;
  std::mutex mMutex;
  std::condition_variable mChanged;
  bool mQuit = false;
  bool mJoining = false;   // the main parse is at the part's start, waiting for its end
  bool mDropping = false;  // the main parse went past the guess and waits for the stop
  State mState = kIdle;
  uint64_t mNextOffer = 0;  // the main parse's offset from which a part is looked for
  uint64_t mFrom = 0;       // where the part's start is looked for
  uint32_t mSlot = 0;       // of the part looked for or parsed
  uint64_t mStart = 0;      // kParsing, kDone: where the part begins
  uint64_t mEnd = 0;        // kDone: where the main parse goes on
  bool mOk = false;         // kDone: the part ended where a part may end
  bool mReadFailed = false;  // kDone: a read of the file failed in the part
  rapidjson::ParseResult mResult;
  std::exception_ptr mThrown;
  static constexpr uint32_t kSlots = 2;  // parts ahead of the reader
  Slot mSlots[kSlots];
};

}  // namespace drawingfile
