#include "acdb15/object_kinds.h"

#include "acdb15/database_data.h"
#include "acdb15/object_state.h"
#include "acdb15/symbol_tables.h"
#include "dbents.h"

namespace hostdb {
namespace {

// The class of record a table holds, by the table's class.
bool sameTableKind(const AcDbObject* a, const AcDbObject* b) {
  if (AcDbBlockTable::cast(a)) return AcDbBlockTable::cast(b) != nullptr;
  if (AcDbLayerTable::cast(a)) return AcDbLayerTable::cast(b) != nullptr;
  if (AcDbLinetypeTable::cast(a)) return AcDbLinetypeTable::cast(b) != nullptr;
  return false;
}

bool sameRecordKind(const AcDbObject* a, const AcDbObject* b) {
  if (AcDbBlockTableRecord::cast(a)) return AcDbBlockTableRecord::cast(b) != nullptr;
  if (AcDbLayerTableRecord::cast(a)) return AcDbLayerTableRecord::cast(b) != nullptr;
  if (AcDbLinetypeTableRecord::cast(a)) return AcDbLinetypeTableRecord::cast(b) != nullptr;
  return false;
}

bool isNamed(const AcDbObject* o, const char* name) {
  return sameNameIgnoringCase(
      AcDbObjectState::name(static_cast<const AcDbSymbolTableRecord*>(o)), name);
}

}  // namespace

bool recordFitsTable(const AcDbSymbolTable* table, const AcDbObject* record) {
  if (AcDbBlockTable::cast(table)) return AcDbBlockTableRecord::cast(record) != nullptr;
  if (AcDbLayerTable::cast(table)) return AcDbLayerTableRecord::cast(record) != nullptr;
  if (AcDbLinetypeTable::cast(table)) return AcDbLinetypeTableRecord::cast(record) != nullptr;
  return false;
}

bool fitsDictionary(const AcDbObject* o) {
  return !AcDbEntity::cast(o) && !AcDbSymbolTable::cast(o) && !AcDbSymbolTableRecord::cast(o);
}

bool canReplace(const AcDbObject* old, const AcDbObject* replacement) {
  if (AcDbEntity::cast(old)) return AcDbEntity::cast(replacement) != nullptr;
  if (AcDbSymbolTableRecord::cast(old)) return sameRecordKind(old, replacement);
  if (AcDbSymbolTable::cast(old)) return sameTableKind(old, replacement);
  return fitsDictionary(replacement);
}

bool cannotBeErased(const AcDbObject* o) {
  AcDbStub* stub = stubOf(o);
  if (!stub) return false;
  const AcDbDatabaseData* d = stub->database()->data();
  AcDbObjectId id = o->objectId();
  if (id == d->blockTable || id == d->layerTable || id == d->linetypeTable ||
      id == d->namedObjects)
    return true;
  AcDbObjectId owner = AcDbObjectState::owner(o);
  if (owner == d->blockTable)
    return isNamed(o, "*Model_Space") || isNamed(o, "*Paper_Space");
  if (owner == d->layerTable) return isNamed(o, "0");
  if (owner == d->linetypeTable)
    return isNamed(o, "ByLayer") || isNamed(o, "ByBlock") || isNamed(o, "Continuous");
  return false;
}

}  // namespace hostdb
