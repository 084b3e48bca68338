// What every drawing has: layer "0", three linetypes, the two layout blocks, the
// named objects dictionary and the system variables' defaults.
#include "acdb15/database_data.h"
#include "acdb15/object_tracking.h"
#include "acdb15/symbol_tables.h"
#include <initializer_list>

#include "dbdict.h"

namespace hostdb {
namespace {

// The defaults that are missing go first, in the order given.
template <class Record>
void ensureRecords(AcDbObjectId tableId, std::initializer_list<const char*> names) {
  AcDbSymbolTable* table = AcDbSymbolTable::cast(objectOf(tableId));
  // Counts the records inserted, not the names tried. If a linetype table holds only "ByBlock",
  // "ByLayer" goes to 0 and "Continuous" to 1, both ahead of it.
  size_t position = 0;
  for (const char* name : names) {
    // A record already there is kept as it is, so a second call adds nothing.
    if (!findRecord(tableId, name, true).isNull()) continue;
    Record* record = new Record;
    record->setName(name);
    if (insertRecord(table, record, 0, position, nullptr) == Acad::eOk) ++position;
    else destroyNow(record);
  }
}

}  // namespace

void ensureDefaultLayers(AcDbDatabase* db) {
  // The name must match the one defaultLayer looks up for entities that enter without a layer.
  ensureRecords<AcDbLayerTableRecord>(db->data()->layerTable, {"0"});
}

void ensureDefaultLinetypes(AcDbDatabase* db) {
  ensureRecords<AcDbLinetypeTableRecord>(db->data()->linetypeTable,
                                         {"ByLayer", "ByBlock", "Continuous"});
}

void ensureDefaultBlocks(AcDbDatabase* db) {
  ensureRecords<AcDbBlockTableRecord>(db->data()->blockTable, {"*Model_Space", "*Paper_Space"});
}

void ensureNamedObjects(AcDbDatabase* db) {
  AcDbDatabaseData* d = db->data();
  // Tests the object behind the id, so an id that leads to no object counts as missing too.
  if (objectOf(d->namedObjects)) return;
  AcDbDictionary* dict = new AcDbDictionary;
  enterDatabase(db, dict, AcDbObjectId::kNull);
  // The dictionary has an id only once enterDatabase has given it a stub.
  d->namedObjects = dict->objectId();
}

void ensureSysVarDefaults(AcDbDatabase* db) {
  AcDbDatabaseData* d = db->data();
  const std::pair<const char*, int> defaults[] = {{"CMDDIA", 1}, {"CVPORT", 2}};
  size_t position = 0;
  for (const auto& v : defaults) {
    if (d->sysvars.count(v.first)) continue;
    SysVar value;
    value.value = v.second;
    d->sysvars.emplace(v.first, value);
    // Defaults go ahead of the variables already set. If CMDDIA is there and CVPORT is not, CVPORT
    // goes to 0 and the rest move up by one.
    d->sysvarOrder.insert(d->sysvarOrder.begin() + static_cast<long>(position++), v.first);
  }
}

}  // namespace hostdb
