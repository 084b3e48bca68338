// Stubs, handles and the entry of objects into a database.
#include "acdb15/database_data.h"
#include "acdb15/object_tracking.h"
#include "acdb15/symbol_tables.h"

namespace hostdb {

AcDbStub* claimStub(AcDbDatabase* db, uint64_t handle) {
  AcDbDatabaseData* d = db->data();
  if (handle != 0) {
    auto it = d->byHandle.find(handle);
    if (it != d->byHandle.end()) return it->second->object ? nullptr : it->second;
    d->stubs.emplace_back();
    AcDbStub* s = &d->stubs.back();
    s->handle = AcDbHandle(handle);
    s->database = db;
    d->byHandle.emplace(handle, s);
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
    d->byHandle.emplace(s->handle.value(), s);
  }
  return s;
}

void finishLoading(AcDbDatabase* db) {
  AcDbDatabaseData* d = db->data();
  for (AcDbStub* s : d->pendingHandles) {
    s->handle = AcDbHandle(++d->highestHandle);
    d->byHandle.emplace(s->handle.value(), s);
  }
  d->pendingHandles.clear();
  d->pendingHandles.shrink_to_fit();
  d->loading = false;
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
    AcDbDatabaseData* d = db->data();
    if (AcDbObjectState::layer(e).isNull())
      AcDbObjectState::layer(e) = findRecord(d->layerTable, "0", false);
    if (AcDbObjectState::linetype(e).isNull())
      AcDbObjectState::linetype(e) = findRecord(d->linetypeTable, "ByLayer", false);
  }
  noteInDatabase(obj);
  return Acad::eOk;
}

}  // namespace hostdb
