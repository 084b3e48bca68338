// The event parser's handler: it follows where it is in the drawing with a stack
// of frames and puts each entry, once complete, as values into a batch for the
// reader, with what else the reader must do there (a block to make, a list that
// ends, a refusal), in the order of the file. The lists that may be long (a
// block's entities, the named objects' entries) are taken entry by entry.
// It touches no database: it runs on the parse's own thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "drawingfile/entry_queue.h"
#include "drawingfile/rapidjson_headers.h"
#include "json/node.h"

namespace drawingfile {

// Deeper nesting than any drawing needs is refused, so that a damaged file cannot
// make the values of one entry arbitrarily deep.
constexpr int kMaxDepth = 1000;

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

 private:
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
    std::unordered_set<std::string> keys;  // streamed objects: the keys seen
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
  // The slot of a value that begins here, and whether it is a container to stream.
  void beginValue(bool isContainer, bool object, bool* stream, Slot* slot, std::string* wrong);
  bool complete(Slot slot);
  bool checkKey(Frame& f, const std::string& key, uint64_t place);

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
};

}  // namespace drawingfile
