// The records of a symbol table by name, ignoring case: an open-addressing table of
// (upper-case key, hash, id) with linear probing and erase by backward shift, the
// keys side by side in an arena, so that adding a record allocates nothing but the
// amortised growth of the two, and a lookup builds no string. Stand-in only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "acdb15/name_arena.h"
#include "dbid.h"

namespace hostdb {

// A letter in upper case (ASCII only: names compare without locale).
inline char upperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Two names equal ignoring case (ASCII).
inline bool sameNameIgnoringCase(const char* a, const char* b) {
  for (; *a && upperAscii(*a) == upperAscii(*b); ++a, ++b) {
  }
  return upperAscii(*a) == upperAscii(*b);
}

class NameIndex {
 public:
  // The id kept under name (any case), or the null id.
  AcDbObjectId find(const char* name) const;
  // Keeps id under name (any case), in place of what was there.
  void put(const char* name, AcDbObjectId id);
  // Forgets name when it names id; true when it did.
  bool erase(const char* name, AcDbObjectId id);
  size_t size() const { return mCount; }

  // Name keys: the hash of a name in upper case, and the compare of a name with a key.
  static uint64_t hashOf(const char* name);
  static bool isKeyOf(const char* key, const char* name);

 private:
  struct Slot {
    const char* key = nullptr;  // upper case, in mKeys; null marks a free slot
    uint64_t hash = 0;
    AcDbObjectId id;
  };
  // The slot holding name, or the free slot where it would go.
  size_t probe(const char* name, uint64_t hash) const;
  size_t home(uint64_t hash) const { return static_cast<size_t>(hash) & mMask; }
  void grow();

  std::vector<Slot> mSlots;
  size_t mMask = 0;
  size_t mCount = 0;
  // The keys; one left by erase stays until the index goes (renames are few).
  NameArena mKeys;
};

}  // namespace hostdb
