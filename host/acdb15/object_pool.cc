// The pool of drawing objects' storage.
#include "acdb15/object_pool.h"

#include <cstdlib>

namespace hostdb {

// The head of a chunk, at its start; its blocks follow, up to kChunk bytes in all.
struct ObjectPool::Chunk {
  size_t blockSize;
  size_t carved;  // bytes handed out after the head
};

namespace {

constexpr size_t kHead = 16;      // the head of a chunk, or of a block of its own
constexpr size_t kLargeMark = 0;  // the head's first word for a block of its own

// The region number of an address, as the key of the region table (never 0: the
// first region of memory holds no chunk).
const void* regionKey(uintptr_t address) {
  return reinterpret_cast<const void*>(address / ObjectPool::kChunk);
}

}  // namespace

ObjectPool::~ObjectPool() {
  for (Chunk* c : mChunks) std::free(c);
}

ObjectPool::Chunk* ObjectPool::chunkOf(void* p) const {
  static_assert(sizeof(Chunk) <= kHead && kHead % kGrain == 0,
                "blocks start after the head, 16-byte aligned");
  uintptr_t at = reinterpret_cast<uintptr_t>(p);
  if (const Region* r = mRegions.find(regionKey(at))) {
    for (Chunk* c : r->chunks) {
      uintptr_t start = reinterpret_cast<uintptr_t>(c);
      if (c && at >= start && at < start + kChunk) return c;
    }
  }
  return nullptr;
}

void* ObjectPool::carve(size_t sizeClass) {
  size_t blockSize = sizeClass * kGrain;
  Chunk* c = mCarving[sizeClass];
  if (!c || kHead + c->carved + blockSize > kChunk) {
    c = static_cast<Chunk*>(std::malloc(kChunk));
    if (!c) return nullptr;
    mChunks.push_back(c);
    c->blockSize = blockSize;
    c->carved = 0;
    mCarving[sizeClass] = c;
    // The chunk covers one or two regions; each remembers it. Chunks live as long
    // as the pool and do not overlap, so no region meets more than two of them.
    uintptr_t start = reinterpret_cast<uintptr_t>(c);
    for (uintptr_t at : {start, start + kChunk - 1}) {
      Region* r = mRegions.find(regionKey(at));
      if (!r) mRegions.put(regionKey(at), Region{{c, nullptr}});
      else if (r->chunks[0] != c) r->chunks[1] = c;
    }
  }
  void* p = reinterpret_cast<unsigned char*>(c) + kHead + c->carved;
  c->carved += blockSize;
  return p;
}

void* ObjectPool::take(size_t size) {
  if (size == 0) size = 1;
  if (size > kLargest) {
    if (size > SIZE_MAX - kHead) return nullptr;
    auto* head = static_cast<size_t*>(std::malloc(kHead + size));
    if (!head) return nullptr;
    head[0] = kLargeMark;
    return reinterpret_cast<unsigned char*>(head) + kHead;
  }
  size_t sizeClass = (size + kGrain - 1) / kGrain;
  if (FreeBlock* b = mFree[sizeClass]) {
    mFree[sizeClass] = b->next;
    return b;
  }
  return carve(sizeClass);
}

void ObjectPool::give(void* p) {
  if (!p) return;
  Chunk* c = chunkOf(p);
  if (!c) {  // not in a chunk: a block of its own
    std::free(reinterpret_cast<unsigned char*>(p) - kHead);
    return;
  }
  FreeBlock* b = static_cast<FreeBlock*>(p);
  size_t sizeClass = c->blockSize / kGrain;
  b->next = mFree[sizeClass];
  mFree[sizeClass] = b;
}

}  // namespace hostdb
