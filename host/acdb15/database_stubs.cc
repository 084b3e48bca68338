// Stubs, handles and the entry of objects into a database.
#include <strings.h>

#include "acdb15/database_data.h"
#include "acdb15/object_tracking.h"
#include "acdb15/symbol_tables.h"

namespace hostdb {

AcDbStub* claimStub(AcDbDatabase* db, uint64_t handle) {
  AcDbDatabaseData* d = db->data();
  if (handle != 0) {
    if (AcDbStub* known = d->byHandle.find(handle)) return known->object ? nullptr : known;
    d->stubs.emplace_back();
    AcDbStub* s = &d->stubs.back();
    s->handle = AcDbHandle(handle);
    s->database = db;
    d->byHandle.insert(handle, s);
    if (handle > d->highestHandle) d->highestHandle = handle;
    return s;
  }
  d->stubs.emplace_back();
  AcDbStub* s = &d->stubs.back();
  s->database = db;
  if (d->loading) {
    d->pendingHandles.push_back(s);
  } else {
    s->handle = AcDbHandle(++d->highestHandle);
    d->byHandle.insert(s->handle.value(), s);
  }
  return s;
}

void finishLoading(AcDbDatabase* db) {
  AcDbDatabaseData* d = db->data();
  for (AcDbStub* s : d->pendingHandles) {
    s->handle = AcDbHandle(++d->highestHandle);
    d->byHandle.insert(s->handle.value(), s);
  }
  d->pendingHandles.clear();
  d->pendingHandles.shrink_to_fit();
  d->loading = false;
}

namespace {

AcDbObjectId keptRecord(AcDbObjectId* kept, AcDbObjectId table, const char* name) {
  if (const AcDbObject* o = objectOf(*kept)) {
    if (!isErasedFlag(o) && AcDbObjectState::owner(o) == table &&
        strcasecmp(AcDbObjectState::name(static_cast<const AcDbSymbolTableRecord*>(o)), name) == 0)
      return *kept;
  }
  *kept = findRecord(table, name, false);
  return *kept;
}

}  // namespace

AcDbObjectId defaultLayer(AcDbDatabase* db) {
  AcDbDatabaseData* d = db->data();
  return keptRecord(&d->defaultLayer, d->layerTable, "0");
}

AcDbObjectId defaultLinetype(AcDbDatabase* db) {
  AcDbDatabaseData* d = db->data();
  return keptRecord(&d->defaultLinetype, d->linetypeTable, "ByLayer");
}

Acad::ErrorStatus enterDatabase(AcDbDatabase* db, AcDbObject* obj, AcDbObjectId owner,
                                uint64_t handle) {
  if (!db) return Acad::eNoDatabase;
  AcDbStub* s = claimStub(db, handle);
  if (!s) return Acad::eHandleInUse;
  s->object = obj;
  s->database = db;
  s->className = obj->isA()->name();
  AcDbObjectState::stub(obj) = s;
  AcDbObjectState::owner(obj) = owner;
  if (AcDbEntity* e = AcDbEntity::cast(obj)) {
    if (AcDbObjectState::layer(e).isNull()) AcDbObjectState::layer(e) = defaultLayer(db);
    if (AcDbObjectState::linetype(e).isNull()) AcDbObjectState::linetype(e) = defaultLinetype(db);
  }
  noteInDatabase(obj);
  return Acad::eOk;
}

}  // namespace hostdb
