// A dictionary's entries: names and ids in the order they were added, with a hash
// index. Removed entries leave a gap, so that positions stay stable. Stand-in only.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "dbdict.h"

struct AcDbDictionary::Entries {
  struct Entry {
    std::string name;
    AcDbObjectId id;
    bool removed = false;
  };
  std::deque<Entry> list;
  std::unordered_map<std::string, size_t> index;
  Adesk::UInt32 live = 0;
};

struct AcDbDictionaryIterator::Order {
  std::vector<size_t> positions;
};

namespace hostdb {
// Puts an object that is already in the database under a name (host use: reader).
void insertEntry(AcDbDictionary* dict, const std::string& name, AcDbObjectId id);
}  // namespace hostdb
