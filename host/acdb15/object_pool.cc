// The pool of drawing objects' storage.
#include "acdb15/object_pool.h"

#include <cstdlib>
#include <new>

namespace hostdb {

// The head of a chunk, at its start; its blocks follow. A chunk is aligned to its
// size, so the chunk of a block is its address rounded down.
struct ObjectPool::Chunk {
  Chunk* next;       // in mChunks
  size_t blockSize;  // 0: a chunk of its own for one large block
  size_t carved;     // bytes handed out from the start of the blocks
  size_t capacity;   // bytes of blocks the chunk holds
};

namespace {
constexpr size_t kHead = 32;  // the chunk's head; blocks start after it, 16-byte aligned
}  // namespace

ObjectPool::Chunk* ObjectPool::chunkOf(void* p) {
  static_assert(sizeof(Chunk) <= kHead && kHead % kGrain == 0,
                "blocks start after the head, 16-byte aligned");
  return reinterpret_cast<Chunk*>(reinterpret_cast<uintptr_t>(p) & ~(uintptr_t{kChunk} - 1));
}

ObjectPool::~ObjectPool() {
  for (Chunk* c = mChunks; c;) {
    Chunk* next = c->next;
    std::free(c);
    c = next;
  }
}

void* ObjectPool::carve(size_t sizeClass) {
  size_t blockSize = sizeClass * kGrain;
  Chunk* c = mCarving[sizeClass];
  if (!c || c->carved + blockSize > c->capacity) {
    c = static_cast<Chunk*>(std::aligned_alloc(kChunk, kChunk));
    if (!c) return nullptr;
    c->next = mChunks;
    c->blockSize = blockSize;
    c->carved = 0;
    c->capacity = kChunk - kHead;
    mChunks = c;
    mCarving[sizeClass] = c;
  }
  void* p = reinterpret_cast<unsigned char*>(c) + kHead + c->carved;
  c->carved += blockSize;
  return p;
}

void* ObjectPool::take(size_t size) {
  if (size == 0) size = 1;
  if (size > kLargest) {
    // A chunk of its own, as many chunk sizes as it needs: its block starts in
    // the first, so that chunkOf finds the head.
    size_t total = (kHead + size + kChunk - 1) / kChunk * kChunk;
    if (total < size) return nullptr;  // wrapped: no such block
    Chunk* c = static_cast<Chunk*>(std::aligned_alloc(kChunk, total));
    if (!c) return nullptr;
    c->next = nullptr;
    c->blockSize = 0;
    c->carved = size;
    c->capacity = total - kHead;
    return reinterpret_cast<unsigned char*>(c) + kHead;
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
  if (c->blockSize == 0) {
    std::free(c);
    return;
  }
  FreeBlock* b = static_cast<FreeBlock*>(p);
  size_t sizeClass = c->blockSize / kGrain;
  b->next = mFree[sizeClass];
  mFree[sizeClass] = b;
}

}  // namespace hostdb
