// A flat hash index of positions in some other array (the stubs of a drawing, the
// entries of a dictionary): open addressing with linear probing over slots of
// 8 bytes, a position and 32 bits of its key's hash, so that a probe compares the
// key itself only when the hash bits match, and growth rehashes without looking at
// the keys. The caller hashes and compares its keys. Stand-in only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

namespace hostdb {

class PositionIndex {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;

  // The position whose key has this hash and passes same(position), or kNone.
  template <class Same>
  uint32_t find(uint32_t hash, Same same) const {
    if (mCapacity == 0) return kNone;
    for (size_t i = hash & mMask;; i = (i + 1) & mMask) {
      const Slot& s = mSlots[i];
      if (s.position == 0) return kNone;
      if (s.hash == hash && same(s.position - 1)) return s.position - 1;
    }
  }
  // Adds a position (below kNone) whose key is not in the index yet.
  void insert(uint32_t hash, uint32_t position) {
    if ((mCount + 1) * 4 > mCapacity * 3) grow();
    place(hash, position + 1);
    ++mCount;
  }
  // Takes a position out; the positions after it in its run move back, so that no
  // probe stops short of them.
  void erase(uint32_t hash, uint32_t position) {
    if (mCapacity == 0) return;
    size_t i = hash & mMask;
    while (mSlots[i].position != position + 1) {
      if (mSlots[i].position == 0) return;
      i = (i + 1) & mMask;
    }
    for (size_t j = (i + 1) & mMask;; j = (j + 1) & mMask) {
      if (mSlots[j].position == 0) break;
      size_t home = mSlots[j].hash & mMask;
      // The slot at j may fill the gap at i when its home is not in (i, j].
      if (((j - home) & mMask) >= ((j - i) & mMask)) {
        mSlots[i] = mSlots[j];
        i = j;
      }
    }
    mSlots[i] = Slot();
    --mCount;
  }
  size_t size() const { return mCount; }
  // The bytes the slots take, for the memory figures.
  size_t bytes() const { return mCapacity * sizeof(Slot); }

 private:
  struct Slot {
    uint32_t position = 0;  // plus one; 0: empty
    uint32_t hash = 0;
  };
  void place(uint32_t hash, uint32_t stored) {
    size_t i = hash & mMask;
    while (mSlots[i].position != 0) i = (i + 1) & mMask;
    mSlots[i].position = stored;
    mSlots[i].hash = hash;
  }
  void grow() { rehash(mCapacity == 0 ? 8 : mCapacity * 2); }
  void rehash(size_t capacity) {
    std::unique_ptr<Slot[]> old = std::move(mSlots);
    size_t oldCapacity = mCapacity;
    mCapacity = capacity;
    mMask = mCapacity - 1;
    mSlots.reset(new Slot[mCapacity]);
    for (size_t i = 0; i < oldCapacity; ++i)
      if (old[i].position != 0) place(old[i].hash, old[i].position);
  }

  std::unique_ptr<Slot[]> mSlots;  // mCapacity of them, a power of two, at most 3/4 full
  size_t mCapacity = 0;
  size_t mMask = 0;
  size_t mCount = 0;
};

}  // namespace hostdb
