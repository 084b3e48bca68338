// The stubs of a drawing by handle: an open-addressing table of (handle, stub)
// pairs with linear probing, so that entering an object allocates nothing but the
// table's amortised growth. A handle keeps its stub for the drawing's life, so
// nothing is ever removed. Handle 0 is never stored (it marks an empty slot).
// Stand-in only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct AcDbStub;

namespace hostdb {

class HandleIndex {
 public:
  // The stub of a handle, or null.
  AcDbStub* find(uint64_t handle) const {
    if (mSlots.empty() || handle == 0) return nullptr;
    for (size_t i = slotOf(handle);; i = (i + 1) & mMask) {
      const Slot& s = mSlots[i];
      if (s.handle == handle) return s.stub;
      if (s.handle == 0) return nullptr;
    }
  }
  // Adds a handle (not 0) that is not in the index yet.
  void insert(uint64_t handle, AcDbStub* stub) {
    if ((mCount + 1) * 4 > mSlots.size() * 3) grow();
    place(handle, stub);
    ++mCount;
  }
  size_t size() const { return mCount; }

 private:
  struct Slot {
    uint64_t handle = 0;
    AcDbStub* stub = nullptr;
  };
  // Handles are mostly consecutive: mix the bits so that runs spread over the table.
  size_t slotOf(uint64_t h) const {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return static_cast<size_t>(h) & mMask;
  }
  void place(uint64_t handle, AcDbStub* stub) {
    size_t i = slotOf(handle);
    while (mSlots[i].handle != 0) i = (i + 1) & mMask;
    mSlots[i].handle = handle;
    mSlots[i].stub = stub;
  }
  void grow() {
    std::vector<Slot> old;
    old.swap(mSlots);
    mSlots.resize(old.empty() ? 64 : old.size() * 2);
    mMask = mSlots.size() - 1;
    for (const Slot& s : old)
      if (s.handle != 0) place(s.handle, s.stub);
  }

  std::vector<Slot> mSlots;  // a power of two in size, at most three quarters full
  size_t mMask = 0;
  size_t mCount = 0;
};

}  // namespace hostdb
