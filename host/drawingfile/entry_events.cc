/*
 * Takes the JSON parser's callbacks and turns a drawing's text into a sequence of items, gathered
 * in batches that are handed to a queue, so the whole drawing is never held as one tree. A stack
 * of frames tracks the large containers, which are streamed item by item. Any other known value is
 * captured whole into a node tree, and unknown fields are skipped by counting brackets. Scalars
 * and brackets both ask beginValue what to do, then go through beginCapture and complete. A
 * callback that returns false stops the parse, and finish must still run afterwards, since a
 * failure is itself an item waiting in the current batch.
 */
#include "drawingfile/entry_events.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

#include "acdb15/drawing_filer.h"
#include "acdb15/proxy_graphics.h"

namespace drawingfile {
namespace {

// Whether a number's text (JSON's syntax) is at least 1 in magnitude.
bool aboveOne(const char* s, size_t n) {
  // Finds the decimal order of the first nonzero digit and adds the written exponent to it.
  // "0.005e3" gives -3 + 3 = 0, so it counts as at least 1; "0.005e2" gives -1 and does not. A
  // text whose digits are all zero is below 1 whatever its exponent.
  const char* p = s;
  const char* end = s + n;
  if (p < end && *p == '-') ++p;
  long order = 0;  // the power of ten of the first digit that is not 0
  bool found = false;
  for (; p < end && *p >= '0' && *p <= '9'; ++p)
    if (!found && *p != '0') found = true, order = 0;
    else if (found) ++order;
  if (p < end && *p == '.') {
    ++p;
    for (long i = 1; p < end && *p >= '0' && *p <= '9'; ++p, ++i)
      if (!found && *p != '0') found = true, order = -i;
  }
  if (!found) return false;
  long exponent = 0;
  if (p < end && (*p == 'e' || *p == 'E')) {
    ++p;
    bool negative = p < end && *p == '-';
    if (p < end && (*p == '+' || *p == '-')) ++p;
    for (; p < end && *p >= '0' && *p <= '9'; ++p)
      if (exponent < 1000000) exponent = exponent * 10 + (*p - '0');
    if (negative) exponent = -exponent;
  }
  return order + exponent >= 0;
}

// The parser checks the bytes of the text and pairs a high surrogate escape
// with a low one, but writes a lone low surrogate escape (\uDC00) as the three
// bytes of a code point that UTF-8 does not have: those are refused here.
bool hasSurrogate(const char* s, size_t n) {
  // In UTF-8, the lead byte ED followed by A0 or more encodes D800 to DFFF, the surrogates. ED
  // with a lower second byte is an ordinary character, so the search goes on past it.
  for (const char* p = s; (p = static_cast<const char*>(std::memchr(p, '\xED', s + n - p)));) {
    ++p;
    if (p < s + n && static_cast<unsigned char>(*p) >= 0xA0) return true;
  }
  return false;
}


}  // namespace

void EntryEvents::put(hjson::NodeTree* into, const Scalar& v, uint64_t place) {
  switch (v.type) {
    case hjson::Value::kNull: into->null(place); break;
    case hjson::Value::kBool: into->boolean(v.flag, place); break;
    case hjson::Value::kNumber: into->number(v.value, place); break;
    default: into->string(v.text, v.length, place); break;
  }
}

EntryEvents::EntryEvents(EntryQueue* queue, bool strictFields, size_t (*tell)(void*),
                         void* stream)
    : mQueue(queue), mBatch(queue->fresh()), mStrictFields(strictFields), mTell(tell),
      mStream(stream) {}

// Sets the frames as if the parser already stood inside a block of the "blocks" list, just before
// its "entities" value, so that a part of a long entity list can be read by itself. The block
// counts as made, which sends its entities straight to the batch instead of holding them back for
// a name.
void EntryEvents::continueEntities(uint64_t limit) {
  mFrames.clear();
  Frame root, blocks, block;
  root.kind = kRoot;
  root.key = "blocks";
  blocks.kind = kBlocks;
  block.kind = kBlock;
  block.key = "entities";
  block.made = true;
  mFrames.push_back(std::move(root));
  mFrames.push_back(std::move(blocks));
  mFrames.push_back(std::move(block));
  mDepth = 3;  // the list opens at the depth of a block's entities
  mPartLimit = limit;
  mSkipItem = true;
}

// Hands over the last, partly filled batch. An empty one is not handed on, and with mBatch null
// any later fail or unknownField adds nothing.
void EntryEvents::finish() {
  if (mBatch && mBatch->count) mQueue->hand(mBatch);
  mBatch = nullptr;
}

// Takes the place plus one, whereas unknownField takes the place itself. Returns false in every
// case so that callers can return its result directly. The batch is null once the queue has
// refused a fresh one, and then there is nowhere to record the failure.
bool EntryEvents::fail(uint64_t placePlusOne, std::string what) {
  if (!mBatch) return false;
  EntryItem& item = mBatch->add(EntryOp::kFail);
  item.number = placePlusOne;
  item.text = std::move(what);
  return false;
}

bool EntryEvents::unknownField(uint64_t place, const std::string& key) {
  if (!mBatch) return false;
  EntryItem& item = mBatch->add(EntryOp::kUnknownField);
  item.number = place;
  item.text = key;
  // With strict fields the parse ends here, leaving this item as the last one; otherwise reading
  // goes on.
  return !mStrictFields && added();
}

// To be called after an item is complete: a full batch is handed away here, so references into it
// must not be used afterwards. False means that the queue gave no new batch and the parse has to
// stop.
bool EntryEvents::added() { return !mBatch->full() || handOver(); }

bool EntryEvents::handOver() {
  mQueue->hand(mBatch);
  mBatch = mQueue->fresh();
  return mBatch != nullptr;
}

bool EntryEvents::tooDeep() {
  return fail(tell(), "nesting deeper than " + std::to_string(kMaxDepth) + " levels");
}

bool EntryEvents::Double(double d) {
  if (!std::isfinite(d)) return fail(mLast + 1, "a number out of range");
  return number(d);
}

// from_chars reports both overflow and underflow as out of range and leaves d unset, so the text
// itself has to tell them apart: "1e400" is refused, while "-1e-400" becomes -0.0.
bool EntryEvents::RawNumber(const char* s, rapidjson::SizeType n, bool) {
  double d = 0;
  if (quickNumber(s, n, &d)) return Double(d);
  std::from_chars_result r = std::from_chars(s, s + n, d);
  if (r.ec == std::errc::result_out_of_range) {
    if (aboveOne(s, n)) return fail(mLast + 1, "a number out of range");
    d = s[0] == '-' ? -0.0 : 0.0;  // too small to tell from zero
  } else if (r.ec != std::errc() || r.ptr != s + n) {
    return fail(mLast + 1, "a number out of range");
  }
  return Double(d);
}

bool EntryEvents::String(const char* s, rapidjson::SizeType n, bool) {
  if (hasSurrogate(s, n)) return unpairedSurrogate();
  Scalar v{hjson::Value::kString};
  v.text = s;
  v.length = n;
  return scalar(v);
}

bool EntryEvents::checkKey(Frame& f, std::string_view key, uint64_t place) {
  if (!f.keys.insert(key)) return fail(place + 1, "duplicate key " + hostdb::quotedText(key));
  return true;
}

bool EntryEvents::duplicateKey(uint64_t place, const char* s, size_t n) {
  return fail(place + 1, "duplicate key " + hostdb::quotedText(std::string_view(s, n)));
}

bool EntryEvents::Key(const char* s, rapidjson::SizeType n, bool) {
  if (hasSurrogate(s, n)) return unpairedSurrogate();
  // mLast is the end of the token before this one. It is saved before being moved on, because
  // errors about this key are placed from there.
  uint64_t place = mLast;
  mLast = tell();
  if (mSkipDepth > 0) return true;
  if (mCapture) {
    return mCapture->key(s, n) || duplicateKey(place, s, n);
  }
  Frame& f = mFrames.back();
  // These are the frames that are objects. The key is kept in the frame because the value arrives
  // in a later callback, where beginValue chooses by it.
  if (f.kind != kNamedEntries && f.kind != kRoot && f.kind != kBlock && f.kind != kNamed)
    return true;
  if (!checkKey(f, std::string_view(s, n), place)) return false;
  f.key.assign(s, n);
  return true;
}

// Decides what becomes of the next value from the innermost frame and its current key. With stream
// set, the container gets a frame and its items come one by one; a slot names a value to capture
// whole; kNone without stream means an unknown field; kWrongType comes with its message in wrong.
// Entries of tables, entities and named entries are accepted here whatever their JSON type.
void EntryEvents::beginValue(bool isContainer, bool object, bool* stream, Slot* slot,
                             std::string* wrong) {
  *stream = false;
  *slot = kNone;
  if (mFrames.empty()) {
    *stream = isContainer && object;
    *slot = kDrawingRoot;
    return;
  }
  Frame& f = mFrames.back();
  switch (f.kind) {
    case kRoot: {
      const std::string& k = f.key;
      if (k == "tilemode") *slot = kTilemode;
      else if (k == "sysvars") *slot = kSysVars;
      else if (k == "assembly") *slot = kAssembly;
      else if (k == "layers" || k == "linetypes" || k == "blocks") {
        *stream = isContainer && !object;
        if (!*stream) *slot = kWrongType, *wrong = "\"" + k + "\" must be a list";
      } else if (k == "namedObjects") {
        *stream = isContainer && object;
        if (!*stream) *slot = kWrongType, *wrong = "\"namedObjects\" must be a dictionary object";
      } else {
        *slot = kNone;  // an unknown field: skipped with a warning
      }
      return;
    }
    case kTable: *slot = f.layers ? kLayerEntry : kLinetypeEntry; return;
    case kBlocks:
      *stream = isContainer && object;
      if (!*stream) *slot = kWrongType, *wrong = "a block must be an object";
      return;
    case kBlock:
      if (f.key == "entities") {
        *stream = isContainer && !object;
        if (!*stream) *slot = kWrongType, *wrong = "\"entities\" must be a list";
      } else {
        *slot = kBlockMember;
      }
      return;
    case kEntities: *slot = kEntity; return;
    case kNamed:
      if (f.key == "entries") {
        *stream = isContainer && object;
        if (!*stream) *slot = kWrongType, *wrong = "\"entries\" must be an object of named entries";
      } else {
        *slot = kNamedMember;
      }
      return;
    case kNamedEntries: *slot = kNamedEntry; return;
    default: return;
  }
}

bool EntryEvents::beginCapture(Slot slot, uint64_t place) {
  mSlot = slot;
  if (slot == kEntity) {
    // The innermost frame is the entity list, so its block is the one below it. mCapture may point
    // into a frame because no frame is pushed or popped until the capture completes.
    Frame& block = mFrames[mFrames.size() - 2];
    if (!block.made) {
      // The name comes later: the entity waits in the block's list.
      if (!block.waiting.building()) block.waiting.open(false, place);
      mCapture = &block.waiting;
      return true;
    }
  }
  if (slot != kBlockMember && slot != kNamedMember) {
    mCapture = &mBatch->tree;
    // The captured value's first node will be added at the tree's present end, so the size now is
    // its index; complete stores it in the item.
    mCaptureRoot = static_cast<uint32_t>(mBatch->tree.size());
    return true;
  }
  // A member after the streamed list that identifies its owner comes too late.
  Frame& f = mFrames.back();
  // Once made is set, the owner's members have already been sent on. A block whose name has not
  // come before its entities is not made yet, so there a later "handle" is still accepted.
  if (f.key == "handle" && f.made)
    return fail(place + 1, "\"handle\" must come before " +
                               std::string(f.kind == kBlock ? "\"entities\"" : "\"entries\""));
  f.members.key(f.key.data(), f.key.size());  // its frame has refused a duplicate
  mCapture = &f.members;
  return true;
}

bool EntryEvents::scalar(const Scalar& v) {
  uint64_t place = mLast;
  mLast = tell();
  if (mSkipDepth > 0) return true;
  // A capture still open here means that the scalar lies inside a captured container. One that is
  // a whole value in itself is captured and completed at the end of this function.
  if (mCapture) {
    put(mCapture, v, place);
    return true;
  }
  if (mSkipItem) {  // a part's first item, not the file's
    mSkipItem = false;
    return true;
  }
  bool stream;
  Slot slot;
  std::string wrong;
  beginValue(false, false, &stream, &slot, &wrong);
  if (slot == kWrongType) return fail(place + 1, wrong);
  if (slot == kNone && !mFrames.empty()) return unknownField(place, mFrames.back().key);
  if (slot == kDrawingRoot) return fail(place + 1, "a drawing must be a JSON object");
  if (!beginCapture(slot, place)) return false;
  put(mCapture, v, place);
  return complete(slot);
}

bool EntryEvents::start(bool object) {
  // The parser tells of a bracket once it took it.
  uint64_t at = tell() - 1;
  if (mCapture) return openCaptured(object, at);  // nothing is skipped inside a capture
  mLast = at + 1;
  if (++mDepth > kMaxDepth) return tooDeep();
  // Counts the brackets open within a skipped field: for {"a": [1]} the count goes 1, 2, 1, 0, and
  // normal handling resumes at 0.
  if (mSkipDepth > 0) {
    ++mSkipDepth;
    return true;
  }
  bool stream;
  Slot slot;
  std::string wrong;
  beginValue(true, object, &stream, &slot, &wrong);
  if (slot == kWrongType) return fail(at + 1, wrong);
  if (slot == kDrawingRoot && !stream) return fail(at + 1, "a drawing must be a JSON object");
  if (stream) {
    Frame f;
    if (mFrames.empty()) {
      f.kind = kRoot;
    } else {
      Frame& parent = mFrames.back();
      switch (parent.kind) {
        case kRoot:
          if (parent.key == "blocks") f.kind = kBlocks;
          else if (parent.key == "namedObjects") f.kind = kNamed;
          else f.kind = kTable, f.layers = parent.key == "layers";
          break;
        case kBlocks: f.kind = kBlock; break;
        case kBlock: {
          f.kind = kEntities;
          // The block is made when its entities begin, if its name came first.
          if (!parent.made && parent.members.root().find("name")) {
            parent.made = true;
            mBatch->addCopy(EntryOp::kMakeBlock, parent.members.root());
            if (!added()) return false;
          }
          break;
        }
        case kNamed:
          f.kind = kNamedEntries;
          parent.made = true;
          mBatch->addCopy(EntryOp::kMakeNamed, parent.members.root());
          if (!added()) return false;
          break;
        default: return false;
      }
    }
    // These two frames gather their small members in an object that stays open until the frame
    // ends, while their large list or entries are streamed past it.
    if (f.kind == kBlock || f.kind == kNamed) f.members.open(true, at);
    mFrames.push_back(std::move(f));
    return true;
  }
  if (slot == kNone && !mFrames.empty()) {
    if (!unknownField(at, mFrames.back().key)) return false;
    mSkipDepth = 1;
    return true;
  }
  if (!beginCapture(slot, at)) return false;
  mCapture->open(object, at);
  mCaptureDepth = 1;
  return true;
}

bool EntryEvents::end() {
  // At depth 1 the bracket closes the captured value itself, which is completed below; deeper ones
  // merely close a container within it.
  if (mCaptureDepth > 1) return closeCaptured(tell());
  mLast = tell();
  --mDepth;
  if (mSkipDepth > 0) {
    --mSkipDepth;
    return true;
  }
  if (mCapture) {  // the captured value itself
    mCapture->close();
    mCaptureDepth = 0;
    return complete(mSlot);
  }
  Frame f = std::move(mFrames.back());
  mFrames.pop_back();
  if (f.members.building()) f.members.close();
  switch (f.kind) {
    case kRoot: mDone = true; return true;
    case kTable: mBatch->add(EntryOp::kTableDone).number = f.layers; return added();
    case kBlocks: mBatch->add(EntryOp::kBlocksDone); return added();
    case kBlock: {
      // Carries all the block's members, including those already sent with kMakeBlock and any that
      // followed the entities. If entities had to wait, second is the index at which their list is
      // copied into the batch's tree, taken before the copy is made.
      EntryItem& item = mBatch->addCopy(EntryOp::kBlockEnd, f.members.root());
      if (f.waiting.building()) {
        f.waiting.close();
        item.second = static_cast<uint32_t>(mBatch->tree.size());
        mBatch->tree.copy(f.waiting.root());
      }
      return added();
    }
    case kNamed: {
      mBatch->addCopy(EntryOp::kNamedEnd, f.members.root());
      return added();
    }
    // Entity lists and named entries end without an item of their own; the end of the block or
    // dictionary around them follows.
    default: return true;
  }
}

bool EntryEvents::complete(Slot slot) {
  hjson::NodeTree* captured = mCapture;
  // Cleared first, so that the next callback is judged by the frame again and not added to this
  // value.
  mCapture = nullptr;
  EntryOp op;
  switch (slot) {
    case kBlockMember:
    case kNamedMember:
      captured->settle();  // the frame's object, still open, covers the new member
      return true;
    case kEntity:
      if (captured != &mBatch->tree) {  // waiting for the block's name
        captured->settle();
        return true;
      }
      op = EntryOp::kEntity;
      mEntityEnded = true;
      break;
    case kTilemode: op = EntryOp::kTilemode; break;
    case kSysVars: op = EntryOp::kSysVars; break;
    case kAssembly: op = EntryOp::kAssembly; break;
    case kLayerEntry: op = EntryOp::kLayer; break;
    case kLinetypeEntry: op = EntryOp::kLinetype; break;
    case kNamedEntry: op = EntryOp::kNamedEntry; break;
    default: return true;
  }
  EntryItem& item = mBatch->add(op);
  item.value = mCaptureRoot;
  if (slot == kNamedEntry) item.text = mFrames.back().key;
  // Has to come before added(), which may hand the batch, and the item with it, to the queue.
  if (op == EntryOp::kEntity && mPremake) premake(item);
  return added();
}

// Prepares a proxy entity's graphics ahead of the reader and stores their index among the batch's
// premade ones in item.second. If the entry has another type, has no graphics or cannot be
// prepared, second is left as it was and the entry itself still goes on.
void EntryEvents::premake(EntryItem& item) {
  const hjson::Node& entry = mBatch->tree.at(item.value);
  // Looked at without marking a member used: that is the reader's.
  const hjson::Node* type = entry.peek("type");
  const hjson::Node* graphics = entry.peek("graphics");
  if (!type || type->asString() != "proxyEntity" || !graphics || !graphics->isArray() ||
      graphics->items().empty())
    return;
  hostdb::PremadeGraphics& made = mBatch->addPremade();
  if (hostdb::ProxyGraphics::premake(*graphics, &made))
    item.second = static_cast<uint32_t>(mBatch->premadeCount - 1);
  else
    mBatch->dropLastPremade();
}

}  // namespace drawingfile
