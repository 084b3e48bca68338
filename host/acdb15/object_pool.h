// The storage of drawing objects: blocks of a few sizes carved from 16 kB chunks
// (plain allocations of the C library: no alignment, so no gaps left in its heap),
// each chunk of one size, kept on a free list per size when given back. A block
// carries no header: its chunk, found through a table of the 16 kB regions of
// memory the chunks cover, knows the size. So an object costs its own size rounded
// up to 16 bytes, and taking or giving back one is a few instructions instead of a
// call of malloc. Blocks larger than a chunk's share are allocations of their own
// with a small header. Stand-in only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "acrx15/pointer_map.h"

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

  static constexpr size_t kChunk = 16 * 1024;
  static constexpr size_t kGrain = 16;
  static constexpr size_t kLargest = 1024;  // larger blocks are allocations of their own

 private:
  struct Chunk;
  struct FreeBlock {
    FreeBlock* next;
  };
  // The (at most two) chunks that overlap a region of kChunk bytes.
  struct Region {
    Chunk* chunks[2];
  };
  Chunk* chunkOf(void* p) const;  // null for a block of its own
  void* carve(size_t sizeClass);

  FreeBlock* mFree[kLargest / kGrain + 1] = {};
  Chunk* mCarving[kLargest / kGrain + 1] = {};  // the chunk being carved for each size
  std::vector<Chunk*> mChunks;                  // every chunk, for the destructor
  hoststrict::PointerMap<Region> mRegions;      // region number (as a pointer) -> chunks
};

}  // namespace hostdb
