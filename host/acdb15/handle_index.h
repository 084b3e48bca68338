// The stubs of a drawing and their index by handle. The stubs live in a chunked
// array (stable addresses, one allocation for many stubs); the index is a flat
// table of their positions, 8 bytes a slot, so that entering an object allocates
// nothing but amortised growth. A handle keeps its stub for the drawing's life, so
// nothing is ever removed. Handle 0 is never indexed. Stand-in only.
#pragma once
#include <cstddef>
#include <cstdint>

#include "acdb15/chunked_array.h"
#include "acdb15/object_state.h"
#include "acdb15/position_index.h"

namespace hostdb {

typedef ChunkedArray<AcDbStub> Stubs;

class HandleIndex {
 public:
  explicit HandleIndex(const Stubs* stubs) : mStubs(stubs) {}
  // The stub of a handle, or null.
  AcDbStub* find(uint64_t handle) const {
    if (handle == 0) return nullptr;
    uint32_t found = mIndex.find(hashOf(handle), [this, handle](uint32_t position) {
      return (*mStubs)[position].handle.value() == handle;
    });
    return found == PositionIndex::kNone ? nullptr : const_cast<AcDbStub*>(&(*mStubs)[found]);
  }
  // Indexes the stub at a position under its handle (not 0, not indexed yet).
  void insert(uint32_t position) {
    mIndex.insert(hashOf((*mStubs)[position].handle.value()), position);
  }
  size_t size() const { return mIndex.size(); }
  void reserve(size_t count) { mIndex.reserve(count); }
  // The largest number of stubs an index can name.
  static constexpr size_t kMaxStubs = PositionIndex::kNone - 1;

 private:
  // Handles are mostly consecutive: mix the bits so that runs spread over the table.
  static uint32_t hashOf(uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return static_cast<uint32_t>(h);
  }

  const Stubs* mStubs;
  PositionIndex mIndex;
};

}  // namespace hostdb
