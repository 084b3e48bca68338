// The name index of symbol tables.
#include "acdb15/name_index.h"

#include <utility>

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

bool NameIndex::isKeyOf(const std::string& key, const char* name) {
  size_t i = 0;
  for (; i < key.size(); ++i)
    if (name[i] == '\0' || upperAscii(name[i]) != key[i]) return false;
  return name[i] == '\0';
}

size_t NameIndex::probe(const char* name, uint64_t hash) const {
  for (size_t i = home(hash);; i = (i + 1) & mMask) {
    const Slot& s = mSlots[i];
    if (s.key.empty() || (s.hash == hash && isKeyOf(s.key, name))) return i;
  }
}

AcDbObjectId NameIndex::find(const char* name) const {
  if (mCount == 0 || !name || !*name) return AcDbObjectId::kNull;
  const Slot& s = mSlots[probe(name, hashOf(name))];
  return s.key.empty() ? AcDbObjectId::kNull : s.id;
}

void NameIndex::put(const char* name, AcDbObjectId id) {
  if (!name || !*name) return;
  if ((mCount + 1) * 4 > mSlots.size() * 3) grow();
  uint64_t hash = hashOf(name);
  Slot& s = mSlots[probe(name, hash)];
  if (s.key.empty()) {
    s.key = name;
    for (char& c : s.key) c = upperAscii(c);
    s.hash = hash;
    ++mCount;
  }
  s.id = id;
}

bool NameIndex::erase(const char* name, AcDbObjectId id) {
  if (mCount == 0 || !name || !*name) return false;
  size_t i = probe(name, hashOf(name));
  if (mSlots[i].key.empty() || mSlots[i].id != id) return false;
  // Moves back every later entry of the run whose home is not between the freed
  // slot and itself.
  for (size_t j = (i + 1) & mMask; !mSlots[j].key.empty(); j = (j + 1) & mMask) {
    size_t h = home(mSlots[j].hash);
    bool between = i <= j ? (h <= i || h > j) : (h <= i && h > j);
    if (between) {
      mSlots[i] = std::move(mSlots[j]);
      i = j;
    }
  }
  mSlots[i].key.clear();
  mSlots[i].id = AcDbObjectId::kNull;
  --mCount;
  return true;
}

void NameIndex::grow() {
  std::vector<Slot> old;
  old.swap(mSlots);
  mSlots.resize(old.empty() ? 16 : old.size() * 2);
  mMask = mSlots.size() - 1;
  for (Slot& s : old) {
    if (s.key.empty()) continue;
    size_t i = home(s.hash);
    while (!mSlots[i].key.empty()) i = (i + 1) & mMask;
    mSlots[i] = std::move(s);
  }
}

}  // namespace hostdb
