/*
 * Moves batches in a circle between the parse and the reader: fresh takes one from mFree, hand
 * puts it in mReady, next takes it from there and giveBack returns it. The batches belong to mAll,
 * so the two lists hold bare pointers. One mutex guards lists and flags, and both sides wait on
 * one condition.
 */
#include "drawingfile/entry_queue.h"

#include "acdb15/proxy_graphics.h"

namespace drawingfile {

EntryBatch::EntryBatch() { tree.keepValues(); }
// Defined here because the unique_ptrs in premade need the complete PremadeGraphics to delete it.
EntryBatch::~EntryBatch() = default;

hostdb::PremadeGraphics& EntryBatch::addPremade() {
  if (premadeCount == premade.size()) premade.push_back(std::make_unique<hostdb::PremadeGraphics>());
  hostdb::PremadeGraphics& p = *premade[premadeCount++];
  p.clear();
  return p;
}

EntryItem& EntryBatch::add(EntryOp op) {
  if (count == items.size()) items.emplace_back();
  // A later add may grow items and move them, so the reference is good only until then.
  EntryItem& item = items[count++];
  item.op = op;
  item.value = item.second = EntryItem::kNone;
  item.number = 0;
  item.text.clear();
  return item;
}

EntryQueue::EntryQueue() {
  for (size_t i = 0; i < kBatches; ++i) {
    mAll.push_back(std::make_unique<EntryBatch>());
    mFree.push_back(mAll.back().get());
  }
}

EntryQueue::EntryQueue(Growing) : mGrows(true) {}

EntryBatch* EntryQueue::fresh() {
  std::unique_lock<std::mutex> lock(mMutex);
  if (mGrows && !mStopped && mFree.empty()) {
    mAll.push_back(std::make_unique<EntryBatch>());
    mFree.push_back(mAll.back().get());
  }
  mChanged.wait(lock, [this] { return mStopped || !mFree.empty(); });
  if (mStopped) return nullptr;
  EntryBatch* batch = mFree.back();
  mFree.pop_back();
  batch->clear();
  return batch;
}

void EntryQueue::hand(EntryBatch* batch) {
  // The mutex is not held during the call, and the batch is free again right after it, so a single
  // thread goes round without waiting.
  if (mConsume) {
    bool more = mConsume(*batch);
    std::lock_guard<std::mutex> lock(mMutex);
    mFree.push_back(batch);
    if (!more) mStopped = true;
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mStopped) mFree.push_back(batch);
    else mReady.push_back(batch);
  }
  mChanged.notify_all();
}

void EntryQueue::finish() {
  {
    std::lock_guard<std::mutex> lock(mMutex);
    mFinished = true;
  }
  mChanged.notify_all();
}

EntryBatch* EntryQueue::next() {
  std::unique_lock<std::mutex> lock(mMutex);
  mChanged.wait(lock, [this] { return mFinished || !mReady.empty(); });
  // Batches handed over before finish are still given out first.
  if (mReady.empty()) return nullptr;
  EntryBatch* batch = mReady.front();
  mReady.pop_front();
  return batch;
}

void EntryQueue::giveBack(EntryBatch* batch) {
  {
    std::lock_guard<std::mutex> lock(mMutex);
    mFree.push_back(batch);
  }
  mChanged.notify_all();
}

void EntryQueue::stop() {
  {
    std::lock_guard<std::mutex> lock(mMutex);
    mStopped = true;
  }
  mChanged.notify_all();
}

void EntryQueue::reopen() {
  std::lock_guard<std::mutex> lock(mMutex);
  // Rebuilt from mAll whatever was out, so nobody may still hold a batch of the earlier run.
  mFree.clear();
  for (const std::unique_ptr<EntryBatch>& b : mAll) mFree.push_back(b.get());
  mReady.clear();
  mFinished = false;
  mStopped = false;
}

}  // namespace drawingfile
