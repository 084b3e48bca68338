// A flat map from pointers to a small value: open addressing with linear probing,
// no allocation per entry, erase by backward shift (no tombstones). The strict
// host keeps its per-pointer facts here so that each check costs a probe or two.
// Stand-in only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace hoststrict {

template <class V>
class PointerMap {
 public:
  // The value of p, or null.
  V* find(const void* p) {
    if (mSize == 0 || !p) return nullptr;
    for (size_t i = slot(p);; i = (i + 1) & mMask) {
      if (!mSlots[i].key) return nullptr;
      if (mSlots[i].key == p) return &mSlots[i].value;
    }
  }
  const V* find(const void* p) const { return const_cast<PointerMap*>(this)->find(p); }

  // Sets p's value (p not null); true when p was not there before.
  bool put(const void* p, const V& value) {
    if ((mSize + 1) * 4 > mSlots.size() * 3) grow();
    for (size_t i = slot(p);; i = (i + 1) & mMask) {
      if (mSlots[i].key == p) {
        mSlots[i].value = value;
        return false;
      }
      if (!mSlots[i].key) {
        mSlots[i].key = p;
        mSlots[i].value = value;
        ++mSize;
        return true;
      }
    }
  }

  // Forgets p; true when it was there.
  bool erase(const void* p) {
    if (mSize == 0 || !p) return false;
    size_t i = slot(p);
    while (mSlots[i].key != p) {
      if (!mSlots[i].key) return false;
      i = (i + 1) & mMask;
    }
    // Moves back every later entry of the run that may sit in the freed slot.
    for (size_t j = (i + 1) & mMask; mSlots[j].key; j = (j + 1) & mMask) {
      size_t home = slot(mSlots[j].key);
      bool between = i <= j ? (home <= i || home > j) : (home <= i && home > j);
      if (between) {
        mSlots[i] = mSlots[j];
        i = j;
      }
    }
    mSlots[i] = Slot();
    --mSize;
    return true;
  }

  size_t size() const { return mSize; }
  void clear() {
    mSlots.clear();
    mMask = 0;
    mSize = 0;
  }

  template <class F>
  void forEach(F f) const {
    for (const Slot& s : mSlots)
      if (s.key) f(s.key, s.value);
  }

 private:
  struct Slot {
    const void* key = nullptr;
    V value{};
  };

  size_t slot(const void* p) const {
    uint64_t h = reinterpret_cast<uintptr_t>(p) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(h >> 20) & mMask;
  }

  void grow() {
    std::vector<Slot> old;
    old.swap(mSlots);
    // Four times as large: each entry is moved fewer times on the way to a large table.
    mSlots.assign(old.empty() ? 64 : old.size() * 4, Slot());
    mMask = mSlots.size() - 1;
    mSize = 0;
    for (const Slot& s : old)
      if (s.key) put(s.key, s.value);
  }

  std::vector<Slot> mSlots;
  size_t mMask = 0;
  size_t mSize = 0;
};

}  // namespace hoststrict
