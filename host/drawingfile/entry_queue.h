// The entries of a drawing file on their way from the parse to the reader that
// puts them into the database. The parse runs on a thread of its own, ahead of
// the reader: it fills a batch with entries as values and what else the reader
// must do in the order of the file, hands it over, and fills the next. A few
// batches go round, so that the parse never runs far ahead and the values of a
// batch are made into nodes that are reused from batch to batch.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "json/node.h"

namespace hostdb {
struct PremadeGraphics;
}

namespace drawingfile {

// What the reader does with an item, in the order of the file.
enum class EntryOp : uint8_t {
  kTilemode,      // value
  kSysVars,       // value
  kAssembly,      // value
  kLayer,         // value: a layer's entry
  kLinetype,      // value: a linetype's entry
  kTableDone,     // number: 1 for the layers, 0 for the linetypes
  kBlocksDone,
  kMakeBlock,     // value: a block's members so far (its name among them)
  kEntity,        // value: an entity of the block being read; second: its proxy
                  // graphics made ahead, their number in the batch (or none)
  kBlockEnd,      // value: the block's members; second: the entities that came
                  // before its name, a list (or none)
  kMakeNamed,     // value: the named objects' members so far
  kNamedEntry,    // value, text: its key
  kNamedEnd,      // value: the named objects' members
  kFail,          // number: offset + 1 of the place (0 for none); text: the refusal
  kUnknownField,  // number: offset of the value; text: its key
  kPart,          // number: the slot of a part parsed apart, whose batches come next
};

struct EntryItem {
  static constexpr uint32_t kNone = UINT32_MAX;
  EntryOp op = EntryOp::kFail;
  uint32_t value = kNone;   // index of a value's root in the batch's tree
  uint32_t second = kNone;
  uint64_t number = 0;
  std::string text;
};

struct EntryBatch {
  EntryBatch();
  ~EntryBatch();
  // The next item, made empty; its value goes into tree.
  EntryItem& add(EntryOp op);
  // The next item, its value a copy of v (from another tree).
  EntryItem& addCopy(EntryOp op, const hjson::Node& v) {
    EntryItem& item = add(op);
    item.value = static_cast<uint32_t>(tree.size());
    tree.copy(v);
    return item;
  }
  void clear() {
    tree.clear();
    count = 0;
    premadeCount = 0;
  }
  // Room for the next proxy graphics made ahead, emptied; dropLastPremade gives
  // it back when the making gave up.
  hostdb::PremadeGraphics& addPremade();
  void dropLastPremade() { --premadeCount; }
  // Full enough to hand over (the parse hands it over between entries).
  bool full() const { return tree.size() >= kNodes || count >= kItems; }

  static constexpr size_t kNodes = 2048;
  static constexpr size_t kItems = 256;
  hjson::NodeTree tree;
  std::vector<EntryItem> items;  // items[0, count); the rest kept for reuse
  size_t count = 0;
  // premade[0, premadeCount), kept for reuse as the items are.
  std::vector<std::unique_ptr<hostdb::PremadeGraphics>> premade;
  size_t premadeCount = 0;
};

class EntryQueue {
 public:
  EntryQueue();
  // A queue that makes a new batch whenever none is free, for a part of the text
  // parsed ahead, whose batches wait until the reader comes to them.
  struct Growing {};
  explicit EntryQueue(Growing);
  // Before the parse begins: the queue runs on the parse's thread, each batch
  // handed over given to consume at once, which says false to stop the parse.
  void consumeWith(std::function<bool(const EntryBatch&)> consume) {
    mConsume = std::move(consume);
  }

  // ---- The parse ----
  // An empty batch to fill; null once the reader has stopped.
  EntryBatch* fresh();
  // A filled batch, to the reader.
  void hand(EntryBatch* batch);
  // No batch follows.
  void finish();

  // ---- The reader ----
  // The next batch in the order of the file; null when the parse has finished
  // and every batch was taken.
  EntryBatch* next();
  void giveBack(EntryBatch* batch);
  // The reader takes no more: the parse stops at its next batch.
  void stop();
  // Empty again for another run of batches, once the reader took every batch
  // (or it stopped): every batch is free.
  void reopen();

 private:
  static constexpr size_t kBatches = 8;
  bool mGrows = false;
  std::function<bool(const EntryBatch&)> mConsume;
  std::mutex mMutex;
  std::condition_variable mChanged;
  std::vector<std::unique_ptr<EntryBatch>> mAll;
  std::vector<EntryBatch*> mFree;
  std::deque<EntryBatch*> mReady;
  bool mFinished = false;
  bool mStopped = false;
};

}  // namespace drawingfile
