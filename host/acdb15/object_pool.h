// The storage of drawing objects: blocks of a few sizes carved from 64 kB chunks,
// each chunk of one size, kept on a free list per size when given back. A block
// carries no header (its chunk, found from its address, knows the size), so an
// object costs its own size rounded up to 16 bytes, and taking or giving back one
// is a few instructions instead of a call of malloc. Blocks larger than a chunk's
// share get a chunk of their own. Stand-in only.
#pragma once
#include <cstddef>
#include <cstdint>

namespace hostdb {

class ObjectPool {
 public:
  ObjectPool() = default;
  ~ObjectPool();  // gives every chunk back; the blocks must no longer be used
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  // A block of at least size bytes, 16-byte aligned; null when memory runs out.
  void* take(size_t size);
  // Gives back a block that take gave.
  void give(void* p);

  static constexpr size_t kChunk = 64 * 1024;
  static constexpr size_t kGrain = 16;
  static constexpr size_t kLargest = 1024;  // larger blocks get a chunk of their own

 private:
  struct Chunk;
  struct FreeBlock {
    FreeBlock* next;
  };
  static Chunk* chunkOf(void* p);
  void* carve(size_t sizeClass);

  FreeBlock* mFree[kLargest / kGrain + 1] = {};
  // The chunk being carved for each size, and how far.
  Chunk* mCarving[kLargest / kGrain + 1] = {};
  Chunk* mChunks = nullptr;  // every chunk, for the destructor
};

}  // namespace hostdb
