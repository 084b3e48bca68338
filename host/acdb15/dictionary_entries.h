// A dictionary's entries: names and ids in the order they were added, the names
// side by side in an arena, with a flat hash index by name. Removed entries leave a
// gap, so that positions stay stable. Stand-in only.
#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

#include "acdb15/name_arena.h"
#include "acdb15/position_index.h"
#include "dbdict.h"

struct AcDbDictionary::Entries {
  struct Entry {
    AcDbObjectId id;
    const char* text;  // the name, in the arena; NUL-terminated, and may hold a NUL
    uint32_t size;
    bool removed;
    std::string_view name() const { return std::string_view(text, size); }
  };
  std::vector<Entry> list;
  Adesk::UInt32 live = 0;

  // The position of the live entry of a name, or kNone.
  uint32_t find(std::string_view name) const {
    return index.find(hashOf(name), [this, name](uint32_t position) {
      return list[position].name() == name;
    });
  }
  // Puts an id under a name: a new entry at the end, or the live entry of the name
  // takes the id. False for a name of 4 GB or more, or past the last position.
  bool set(std::string_view name, AcDbObjectId id) {
    uint32_t known = find(name);
    if (known != kNone) {
      list[known].id = id;
      return true;
    }
    if (name.size() > UINT32_MAX || list.size() >= kNone) return false;
    uint32_t position = static_cast<uint32_t>(list.size());
    list.push_back({id, names.add(name), static_cast<uint32_t>(name.size()), false});
    index.insert(hashOf(name), position);
    ++live;
    return true;
  }
  // Marks the entry at a position removed and forgets its name.
  void remove(uint32_t position) {
    Entry& e = list[position];
    e.removed = true;
    index.erase(hashOf(e.name()), position);
    --live;
  }
  // Gives back the list's room for growth (at the end of a read).
  void shrink() { list.shrink_to_fit(); }
  static constexpr uint32_t kNone = hostdb::PositionIndex::kNone;

 private:
  static uint32_t hashOf(std::string_view name) {
    return static_cast<uint32_t>(std::hash<std::string_view>()(name));
  }
  hostdb::NameArena names;
  hostdb::PositionIndex index;
};

struct AcDbDictionaryIterator::Order {
  std::vector<size_t> positions;
};

namespace hostdb {
// Puts an object that is already in the database under a name (host use: reader);
// false for a name too long to keep.
bool insertEntry(AcDbDictionary* dict, std::string_view name, AcDbObjectId id);
}  // namespace hostdb
