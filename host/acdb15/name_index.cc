// The name index of symbol tables.
#include "acdb15/name_index.h"

namespace hostdb {

uint64_t NameIndex::hashOf(const char* name) {
  uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a, then mixed so that the low bits spread
  for (; *name; ++name) {
    h ^= static_cast<unsigned char>(upperAscii(*name));
    h *= 0x100000001b3ull;
  }
  h ^= h >> 32;
  return h;
}

bool NameIndex::isKeyOf(const char* key, const char* name) {
  for (; *key; ++key, ++name)
    if (upperAscii(*name) != *key) return false;  // a NUL of name differs from any letter
  return *name == '\0';
}

size_t NameIndex::probe(const char* name, uint64_t hash) const {
  for (size_t i = home(hash);; i = (i + 1) & mMask) {
    const Slot& s = mSlots[i];
    if (!s.key || (s.hash == hash && isKeyOf(s.key, name))) return i;
  }
}

AcDbObjectId NameIndex::find(const char* name) const {
  if (mCount == 0 || !name || !*name) return AcDbObjectId::kNull;
  const Slot& s = mSlots[probe(name, hashOf(name))];
  return s.key ? s.id : AcDbObjectId::kNull;
}

void NameIndex::put(const char* name, AcDbObjectId id) {
  if (!name || !*name) return;
  if ((mCount + 1) * 4 > mSlots.size() * 3) grow();
  uint64_t hash = hashOf(name);
  Slot& s = mSlots[probe(name, hash)];
  if (!s.key) {
    // The arena's copy is the index's own to write.
    char* key = const_cast<char*>(mKeys.add(name));
    for (char* c = key; *c; ++c) *c = upperAscii(*c);
    s.key = key;
    s.hash = hash;
    ++mCount;
  }
  s.id = id;
}

bool NameIndex::erase(const char* name, AcDbObjectId id) {
  if (mCount == 0 || !name || !*name) return false;
  size_t i = probe(name, hashOf(name));
  if (!mSlots[i].key || mSlots[i].id != id) return false;
  // Moves back every later entry of the run whose home is not between the freed
  // slot and itself.
  for (size_t j = (i + 1) & mMask; mSlots[j].key; j = (j + 1) & mMask) {
    size_t h = home(mSlots[j].hash);
    bool between = i <= j ? (h <= i || h > j) : (h <= i && h > j);
    if (between) {
      mSlots[i] = mSlots[j];
      i = j;
    }
  }
  mSlots[i] = Slot();
  --mCount;
  return true;
}

void NameIndex::grow() {
  std::vector<Slot> old;
  old.swap(mSlots);
  mSlots.resize(old.empty() ? 16 : old.size() * 2);
  mMask = mSlots.size() - 1;
  for (const Slot& s : old) {
    if (!s.key) continue;
    size_t i = home(s.hash);
    while (mSlots[i].key) i = (i + 1) & mMask;
    mSlots[i] = s;
  }
}

}  // namespace hostdb
