// The index of a drawing's stubs by handle. Handles are mostly dense, as the
// handle counter gives them or as a saved drawing lists them: a handle of the dense
// range is found in a direct table, 4 bytes a handle, that grows only while at
// least half of it is used; any other handle is in a flat hash table of positions,
// 8 bytes a slot. Both are constant-time lookups, and entering an object allocates
// nothing but amortised growth. A handle keeps its stub for the drawing's life, so
// nothing is ever removed. Handle 0 is never indexed. Stand-in only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "acdb15/object_state.h"
#include "acdb15/position_index.h"
#include "acdb15/stub_array.h"

namespace hostdb {

typedef StubArray Stubs;

class HandleIndex {
 public:
  explicit HandleIndex(const Stubs* stubs) : mStubs(stubs) {}
  // The stub of a handle, or null.
  AcDbStub* find(uint64_t handle) const {
    if (handle == 0) return nullptr;
    uint64_t offset = handle - mBase;
    if (offset < mDirect.size() && mDirect[offset] != 0) return stubAt(mDirect[offset] - 1);
    uint32_t found = mOthers.find(hashOf(handle), [this, handle](uint32_t position) {
      return (*mStubs)[position].handle.value() == handle;
    });
    return found == PositionIndex::kNone ? nullptr : stubAt(found);
  }
  // Indexes the stub at a position under its handle (not 0, not indexed yet).
  void insert(uint32_t position) {
    uint64_t handle = (*mStubs)[position].handle.value();
    ++mCount;
    if (mDirect.empty()) mBase = handle;
    uint64_t offset = handle - mBase;
    // In the table, or just past its end while the table stays at least half used.
    if (offset < mDirect.size() ||
        (offset < kMaxDirect && (mInDirect + 1) * 2 >= offset + 1)) {
      if (offset == mDirect.size()) {
        mDirect.push_back(position + 1);  // the next handle: the usual case
      } else {
        if (offset > mDirect.size()) mDirect.resize(offset + 1, 0);
        mDirect[offset] = position + 1;
      }
      ++mInDirect;
      return;
    }
    mOthers.insert(hashOf(handle), position);
  }
  size_t size() const { return mCount; }
  // The largest number of stubs an index can name.
  static constexpr size_t kMaxStubs = PositionIndex::kNone - 1;

 private:
  static constexpr uint64_t kMaxDirect = uint64_t{1} << 32;
  AcDbStub* stubAt(uint32_t position) const {
    return const_cast<AcDbStub*>(&(*mStubs)[position]);
  }
  // Handles are mostly consecutive: mix the bits so that runs spread over the table.
  static uint32_t hashOf(uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return static_cast<uint32_t>(h);
  }

  const Stubs* mStubs;
  uint64_t mBase = 0;              // the handle of mDirect[0]
  std::vector<uint32_t> mDirect;   // handle - mBase -> position + 1 (0: not here)
  size_t mInDirect = 0;
  PositionIndex mOthers;           // every other handle
  size_t mCount = 0;
};

}  // namespace hostdb
