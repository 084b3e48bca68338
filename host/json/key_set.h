// The keys seen in an object, to refuse a duplicate: an open-addressing table of
// offsets into one arena of the keys, so that a key costs its bytes and a slot,
// and no allocation of its own. Objects read member by member (the named objects'
// entries may be millions) and large objects inside an entry use it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace hjson {

class KeySet {
 public:
  // False when the set has the key already; else it is added.
  bool insert(std::string_view key) {
    if ((mCount + 1) * 2 > mSlots.size()) grow();
    uint64_t hash = hashOf(key);
    size_t mask = mSlots.size() - 1;
    for (size_t at = static_cast<size_t>(hash) & mask;; at = (at + 1) & mask) {
      Slot& slot = mSlots[at];
      if (!slot.offsetPlusOne) {
        slot.hash = hash;
        slot.offsetPlusOne = mArena.size() + 1;
        uint32_t n = static_cast<uint32_t>(key.size());
        mArena.append(reinterpret_cast<const char*>(&n), sizeof n);
        mArena.append(key.data(), key.size());
        ++mCount;
        return true;
      }
      if (slot.hash == hash && keyAt(slot) == key) return false;
    }
  }
  size_t size() const { return mCount; }
  // Empty again, its room kept for the next object.
  void clear() {
    if (!mCount) return;
    mSlots.assign(mSlots.size(), Slot());
    mArena.clear();
    mCount = 0;
  }

 private:
  struct Slot {
    uint64_t hash = 0;
    size_t offsetPlusOne = 0;  // 0: free
  };
  static uint64_t hashOf(std::string_view key) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : key) h = (h ^ c) * 1099511628211ull;
    return h ^ (h >> 29);
  }
  std::string_view keyAt(const Slot& slot) const {
    uint32_t n;
    std::memcpy(&n, mArena.data() + slot.offsetPlusOne - 1, sizeof n);
    return std::string_view(mArena.data() + slot.offsetPlusOne - 1 + sizeof n, n);
  }
  void grow() {
    std::vector<Slot> old;
    old.swap(mSlots);
    mSlots.assign(old.empty() ? 16 : old.size() * 2, Slot());
    size_t mask = mSlots.size() - 1;
    for (const Slot& s : old) {
      if (!s.offsetPlusOne) continue;
      size_t at = static_cast<size_t>(s.hash) & mask;
      while (mSlots[at].offsetPlusOne) at = (at + 1) & mask;
      mSlots[at] = s;
    }
  }

  std::vector<Slot> mSlots;
  std::string mArena;  // each key: its length (4 bytes), its bytes
  size_t mCount = 0;
};

}  // namespace hjson
