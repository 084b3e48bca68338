// The event parser's handler: it follows where it is in the drawing with a stack
// of frames and puts each entry, once complete, as values into a batch for the
// reader, with what else the reader must do there (a block to make, a list that
// ends, a refusal), in the order of the file. The lists that may be long (a
// block's entities, the named objects' entries) are taken entry by entry.
// It touches no database: it runs on the parse's own thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "drawingfile/entry_queue.h"
#include "drawingfile/entry_split.h"
#include "drawingfile/file_text_stream.h"
#include "drawingfile/rapidjson_headers.h"
#include "json/key_set.h"
#include "json/node.h"

namespace drawingfile {

// Deeper nesting than any drawing needs is refused, so that a damaged file cannot
// make the values of one entry arbitrarily deep.
constexpr int kMaxDepth = 1000;

// The parser recurses: the handler refuses nesting deeper than kMaxDepth before
// the parser goes a level deeper, which bounds its stack. Numbers come as their
// text (below).
constexpr unsigned kParseFlags = rapidjson::kParseFullPrecisionFlag |
                                 rapidjson::kParseValidateEncodingFlag |
                                 rapidjson::kParseNumbersAsStringsFlag;

// Most numbers of a drawing: no exponent, at most 15 significant digits and 22
// after the point. The digits as an integer are exact in a double, and so is the
// power of ten; one division, rounded as IEEE rounds, is then the correctly
// rounded value of the text. False for any other text (the general conversion).
inline bool quickNumber(const char* s, size_t n, double* out) {
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  // The digits without their leading zeros have at most 15 digits exactly when
  // their value is below 10^15.
  constexpr uint64_t kSixteenDigits = 1000000000000000;
  const char* p = s;
  const char* end = s + n;
  bool negative = p < end && *p == '-';
  if (negative) ++p;
  uint64_t digits = 0;
  for (; p < end && static_cast<unsigned char>(*p - '0') < 10; ++p) {
    digits = digits * 10 + static_cast<uint64_t>(*p - '0');
    if (digits >= kSixteenDigits) return false;
  }
  size_t scale = 0;
  if (p < end && *p == '.') {
    const char* fraction = ++p;
    for (; p < end && static_cast<unsigned char>(*p - '0') < 10; ++p) {
      digits = digits * 10 + static_cast<uint64_t>(*p - '0');
      if (digits >= kSixteenDigits) return false;
    }
    scale = static_cast<size_t>(p - fraction);
    if (scale > 22) return false;
  }
  if (p != end) return false;  // an exponent
  double d = static_cast<double>(digits) / kPowers[scale];
  *out = negative ? -d : d;
  return true;
}

// Whether a text is all ASCII, eight bytes at a time: such a text has no byte
// of an escaped surrogate (below), which most texts are spared the look for.
// The last bytes are read as one word that overlaps the one before, and a short
// text as two such halves, so that no text is looked at byte by byte.
inline bool asciiText(const char* s, size_t n) {
  uint64_t high = 0;
  if (n >= 8) {
    uint64_t word;
    for (size_t i = 0; i + 8 <= n; i += 8) {
      std::memcpy(&word, s + i, 8);
      high |= word;
    }
    std::memcpy(&word, s + n - 8, 8);
    high |= word;
  } else if (n >= 4) {
    uint32_t first, last;
    std::memcpy(&first, s, 4);
    std::memcpy(&last, s + n - 4, 4);
    high = first | last;
  } else if (n > 0) {
    high = static_cast<unsigned char>(s[0]) | static_cast<unsigned char>(s[n / 2]) |
           static_cast<unsigned char>(s[n - 1]);
  }
  return (high & 0x8080808080808080ull) == 0;
}

class EntryEvents {
 public:
  // tell(stream): the parser's offset in the text. strictFields: an unknown field
  // stops the parse (the reader refuses it).
  EntryEvents(EntryQueue* queue, bool strictFields, size_t (*tell)(void*), void* stream);

  bool Null() { return scalar({hjson::Value::kNull}); }
  bool Bool(bool b) {
    Scalar v{hjson::Value::kBool};
    v.flag = b;
    return scalar(v);
  }
  // The parser gives a negative integer as Int: Int(0) is "-0".
  bool Int(int i) { return number(i == 0 ? -0.0 : i); }
  bool Uint(unsigned u) { return number(u); }
  bool Int64(int64_t i) { return number(i == 0 ? -0.0 : static_cast<double>(i)); }
  bool Uint64(uint64_t u) { return number(static_cast<double>(u)); }
  bool Double(double d);
  // Numbers come as their text (RapidJSON 1.1's full-precision conversion reads
  // outside its rules for some texts, such as 0e308), converted here exactly.
  bool RawNumber(const char* s, rapidjson::SizeType n, bool);
  bool String(const char* s, rapidjson::SizeType n, bool);
  bool Key(const char* s, rapidjson::SizeType n, bool);
  bool StartObject() { return start(true); }
  bool EndObject(rapidjson::SizeType) { return end(); }
  bool StartArray() { return start(false); }
  bool EndArray(rapidjson::SizeType) { return end(); }

  // The whole drawing was read.
  bool done() const { return mDone; }
  // Hands the last batch over, after the parse.
  void finish();

  // A part of a block's entities (EntrySplit): the text goes on as the rest of a
  // list of entities, after one item that is not the file's; the part ends after
  // the first entity that ends at or beyond limit, or where the list ends.
  void continueEntities(uint64_t limit);
  // Whether the part ended there, and where the main parse goes on: just after
  // its last entity, or at the list's closing bracket.
  bool partEnded() const { return mPartEnded; }
  uint64_t partEnd() const { return mPartEnd; }
  // The reader stopped before a batch could be had: nothing is to be parsed.
  bool stopped() const { return mBatch == nullptr; }
  // The main parse: parts of entities are parsed by split too.
  void splitWith(EntrySplit* split) { mSplit = split; }
  // Each proxy entity's graphics are made here, ahead of the reader, where they
  // can be (ProxyGraphics::premake).
  void premakeGraphics() { mPremake = true; }
  // The main parse stopped where a part it took stopped (refused, or no JSON).
  bool stoppedForPart() const { return mStoppedForPart; }

 protected:
  enum Kind {
    kRoot,          // the drawing
    kTable,         // "layers" or "linetypes"
    kBlocks,        // "blocks"
    kBlock,         // one block
    kEntities,      // a block's "entities"
    kNamed,         // "namedObjects"
    kNamedEntries,  // its "entries"
  };
  // What a captured value is, for the reader when it is complete.
  enum Slot {
    kNone,
    kDrawingRoot,
    kTilemode,
    kSysVars,
    kAssembly,
    kLayerEntry,
    kLinetypeEntry,
    kBlockMember,
    kEntity,
    kNamedMember,
    kNamedEntry,
    kWrongType,  // a container where a list or object was needed: its message below
  };
  struct Frame {
    Kind kind;
    bool layers = false;                   // kTable
    std::string key;                       // the key of the member being read
    hjson::KeySet keys;                    // streamed objects: the keys seen
    // kBlock, kNamed: the other members, an object kept open while they come.
    hjson::NodeTree members;
    bool made = false;  // kBlock, kNamed: the reader was told to make it
    // kBlock: the entities before the block's name, one list read as they come.
    hjson::NodeTree waiting;
  };
  struct Scalar {
    uint8_t type;
    bool flag = false;
    double value = 0;
    const char* text = nullptr;
    size_t length = 0;
  };

  uint64_t tell() const { return mTell(mStream); }
  // A refusal for the reader, which stops the parse; false.
  bool fail(uint64_t placePlusOne, std::string what);
  // A field that nothing reads, for the reader to warn about; false when that
  // stops the parse.
  bool unknownField(uint64_t place, const std::string& key);
  // After an item: the batch handed over when full. False when the reader stopped.
  bool added();
  // The batch handed over whatever it holds, and the next one taken.
  bool handOver();
  // The graphics of the entity of item made ahead, when it is a proxy entity.
  void premake(EntryItem& item);
  bool unpairedSurrogate() { return fail(mLast + 1, "a \\u escape of an unpaired surrogate"); }
  bool tooDeep();
  bool number(double d) {
    Scalar v{hjson::Value::kNumber};
    v.value = d;
    return scalar(v);
  }
  // A value that is neither a streamed container nor in a captured one: where it
  // goes, or a refusal. False with the refusal made.
  bool beginCapture(Slot slot, uint64_t place);
  bool scalar(const Scalar& v);
  bool start(bool object);
  bool end();
  // A container inside the value being captured, whose bracket is at at, and the
  // end of one that is not the captured value itself (the text resumes at after).
  bool openCaptured(bool object, uint64_t at) {
    mLast = at + 1;
    if (++mDepth > kMaxDepth) return tooDeep();
    mCapture->open(object, at);
    ++mCaptureDepth;
    return true;
  }
  bool closeCaptured(uint64_t after) {
    mLast = after;
    --mDepth;
    mCapture->close();
    --mCaptureDepth;
    return true;
  }
  static void put(hjson::NodeTree* into, const Scalar& v, uint64_t place);
  // The slot of a value that begins here, and whether it is a container to stream.
  void beginValue(bool isContainer, bool object, bool* stream, Slot* slot, std::string* wrong);
  bool complete(Slot slot);
  bool checkKey(Frame& f, std::string_view key, uint64_t place);
  bool duplicateKey(uint64_t place, const char* s, size_t n);

  EntryQueue* mQueue;
  EntryBatch* mBatch;  // null once the reader stopped
  bool mStrictFields;
  size_t (*mTell)(void*);
  void* mStream;
  uint64_t mLast = 0;  // where the scan of the next value begins: the end of the last event
  std::vector<Frame> mFrames;
  // Where the value being captured goes (the batch's tree or a frame's members)
  // and how many of its containers are open; null when none is.
  hjson::NodeTree* mCapture = nullptr;
  uint32_t mCaptureRoot = 0;  // in the batch's tree
  int mCaptureDepth = 0;
  Slot mSlot = kNone;
  int mSkipDepth = 0;
  int mDepth = 0;
  bool mDone = false;
  // An entity of a made block's list ended with the last event.
  bool mEntityEnded = false;
  // A part: where it may end, its first item to skip, where it ended.
  uint64_t mPartLimit = 0;
  bool mSkipItem = false;
  bool mPartEnded = false;
  uint64_t mPartEnd = 0;
  EntrySplit* mSplit = nullptr;
  bool mPremake = false;
  bool mStoppedForPart = false;
};

// The handler the parser drives: the values of an entry being captured, which
// are most of the file, go straight into their tree here, with the stream's
// place read inline; everything else goes the general way.
template <class Stream>
class StreamEntryEvents : public EntryEvents {
 public:
  StreamEntryEvents(EntryQueue* queue, bool strictFields, Stream* stream)
      : EntryEvents(queue, strictFields, &tellOf, stream), mIn(stream) {}

  bool RawNumber(const char* s, rapidjson::SizeType n, bool copy) {
    double d;
    if (mCapture && quickNumber(s, n, &d)) {
      uint64_t place = mLast;
      mLast = mIn->Tell();
      mCapture->number(d, place);
      return true;
    }
    return EntryEvents::RawNumber(s, n, copy);
  }
  bool String(const char* s, rapidjson::SizeType n, bool copy) {
    if (mCapture && asciiText(s, n)) {
      uint64_t place = mLast;
      mLast = mIn->Tell();
      mCapture->string(s, n, place);
      return true;
    }
    return EntryEvents::String(s, n, copy);
  }
  bool Key(const char* s, rapidjson::SizeType n, bool copy) {
    if (mCapture && asciiText(s, n)) {
      uint64_t place = mLast;
      mLast = mIn->Tell();
      return mCapture->key(s, n) || duplicateKey(place, s, n);
    }
    return EntryEvents::Key(s, n, copy);
  }
  // The parser tells of a bracket once it took it.
  bool StartObject() { return mCapture ? openCaptured(true, mIn->Tell() - 1) : start(true); }
  bool StartArray() { return mCapture ? openCaptured(false, mIn->Tell() - 1) : start(false); }
  bool EndObject(rapidjson::SizeType) {
    return mCaptureDepth > 1 ? closeCaptured(mIn->Tell()) : endValue();
  }
  bool EndArray(rapidjson::SizeType) {
    if (mCaptureDepth > 1) return closeCaptured(mIn->Tell());
    if (mPartLimit && !mCapture && mFrames.back().kind == kEntities) {
      mPartEnd = mIn->Tell() - 1;  // the list's closing bracket
      mPartEnded = true;
      return false;
    }
    return endValue();
  }

 private:
  static size_t tellOf(void* stream) { return static_cast<Stream*>(stream)->Tell(); }

  // The end of a container that is no part of a captured value.
  bool endValue() {
    mEntityEnded = false;
    if (!end()) return false;
    return !mEntityEnded || afterEntity();
  }
  // After an entity of a made block's list: a part ends, or the main parse comes
  // to where a part begins and goes on after it.
  bool afterEntity() {
    uint64_t at = mIn->Tell();
    if (mPartLimit) {
      if (at < mPartLimit) return true;
      mPartEnd = at;
      mPartEnded = true;
      return false;
    }
    if constexpr (std::is_same<Stream, FileTextStream>::value) {
      if (!mSplit) return true;
      uint64_t resume = 0;
      uint32_t slot = 0;
      bool ok = false;
      if (mSplit->atEntityEnd(at, &resume, &slot, &ok) == EntrySplit::kGoOn) return true;
      mBatch->add(EntryOp::kPart).number = slot;
      // Handed over at once, so that the reader comes to the part and frees its
      // batches whatever the main parse does next.
      bool more = handOver();
      if (!ok) {
        mStoppedForPart = true;
        return false;
      }
      if (!more) return false;
      mIn->jumpTo(resume);
      mLast = resume;
    }
    return true;
  }

  Stream* mIn;
};

}  // namespace drawingfile
