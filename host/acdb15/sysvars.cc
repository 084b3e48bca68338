// System variables: names ignore case; integers are 16-bit; TILEMODE is the
// drawing's tile mode.
#include "acdb15/sysvars.h"

#include <cstdint>

#include "acdb15/database_data.h"
#include "acdb15/symbol_tables.h"

namespace hostdb {

// Reads and writes a drawing's variables under their upper-case names. The tile mode lives in a
// field of its own, while the others share a map, with a separate list for the order in which they
// were first set.
bool getSysVar(const AcDbDatabase* db, const std::string& name, SysVar* out) {
  if (!db) return false;
  std::string key = nameKey(name.c_str());
  const AcDbDatabaseData* d = db->data();
  if (key == "TILEMODE") {
    *out = SysVar();
    out->value = d->tilemode ? 1 : 0;
    return true;
  }
  auto it = d->sysvars.find(key);
  if (it == d->sysvars.end()) return false;
  *out = it->second;
  return true;
}

void setSysVar(AcDbDatabase* db, const std::string& name, const SysVar& value) {
  if (!db || name.empty()) return;
  std::string key = nameKey(name.c_str());
  AcDbDatabaseData* d = db->data();
  SysVar v = value;
  // Larger values wrap: 40000 is stored as -25536.
  if (!v.isString) v.value = static_cast<int16_t>(v.value);
  if (key == "TILEMODE") {
    // A string value for the tile mode is ignored, and the name never enters the map.
    if (!v.isString) d->tilemode = v.value != 0;
    return;
  }
  auto it = d->sysvars.find(key);
  if (it == d->sysvars.end()) {
    d->sysvars.emplace(key, v);
    // Only a new name is appended, so a variable keeps its place when its value changes.
    d->sysvarOrder.push_back(key);
  } else {
    it->second = v;
  }
}

}  // namespace hostdb
