// Stubs, handles and the entry of objects into a database.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "acdb15/database_data.h"
#include "acdb15/object_tracking.h"
#include "acdb15/symbol_tables.h"

namespace hostdb {

namespace {

// A new stub at the end of the database's stubs, or null when the index can name
// no more of them.
AcDbStub* newStub(AcDbDatabaseData* d, AcDbDatabase* db) {
  if (d->stubs.size() >= HandleIndex::kMaxStubs) return nullptr;
  AcDbStub* s = &d->stubs.emplace_back();
  s->database = db;
  return s;
}

uint32_t lastPosition(const AcDbDatabaseData* d) { return static_cast<uint32_t>(d->stubs.size() - 1); }

}  // namespace

AcDbStub* claimStub(AcDbDatabase* db, uint64_t handle) {
  AcDbDatabaseData* d = db->data();
  if (handle != 0) {
    if (AcDbStub* known = d->byHandle.find(handle)) return known->object ? nullptr : known;
    AcDbStub* s = newStub(d, db);
    if (!s) return nullptr;
    s->handle = AcDbHandle(handle);
    d->byHandle.insert(lastPosition(d));
    if (handle > d->highestHandle) d->highestHandle = handle;
    return s;
  }
  if (d->loading) {
    AcDbStub* s = newStub(d, db);
    if (s) d->pendingHandles.emplace_back(d->loadPart, lastPosition(d));
    return s;
  }
  uint64_t next = nextFreeHandle(db);
  if (next == 0) return nullptr;
  AcDbStub* s = newStub(d, db);
  if (!s) return nullptr;
  s->handle = AcDbHandle(next);
  d->byHandle.insert(lastPosition(d));
  return s;
}

uint64_t nextFreeHandle(AcDbDatabase* db) {
  AcDbDatabaseData* d = db->data();
  // A drawing that holds the largest handle goes on from the smallest free one,
  // so that no handle is handed out twice.
  if (d->byHandle.size() >= UINT64_MAX - 1) return 0;
  for (uint64_t h = d->highestHandle + 1;; ++h) {
    if (h == 0) continue;
    if (!d->byHandle.find(h)) {
      d->highestHandle = h;
      return h;
    }
  }
}

bool finishLoading(AcDbDatabase* db) {
  AcDbDatabaseData* d = db->data();
  d->loading = false;
  // By part, keeping the order of making within a part; a file read part after
  // part is in that order already, and sorting it would only need a second list.
  auto byPart = [](const std::pair<int, uint32_t>& a, const std::pair<int, uint32_t>& b) {
    return a.first < b.first;
  };
  if (!std::is_sorted(d->pendingHandles.begin(), d->pendingHandles.end(), byPart))
    std::stable_sort(d->pendingHandles.begin(), d->pendingHandles.end(), byPart);
  d->byHandle.reserve(d->byHandle.size() + d->pendingHandles.size());
  bool ok = true;
  for (const auto& pending : d->pendingHandles) {
    uint64_t next = nextFreeHandle(db);
    if (next == 0) {
      ok = false;
      break;
    }
    d->stubs[pending.second].handle = AcDbHandle(next);
    d->byHandle.insert(pending.second);
  }
  d->pendingHandles.clear();
  d->pendingHandles.shrink_to_fit();
  return ok;
}

namespace {

// The kept record still has the name: usually spelt as asked, so a plain compare
// answers first.
bool keptName(const char* have, const char* name) {
  return std::strcmp(have, name) == 0 || sameNameIgnoringCase(have, name);
}

AcDbObjectId keptRecord(AcDbObjectId* kept, AcDbObjectId table, const char* name) {
  if (const AcDbObject* o = objectOf(*kept)) {
    if (!isErasedFlag(o) && AcDbObjectState::owner(o) == table &&
        keptName(AcDbObjectState::name(static_cast<const AcDbSymbolTableRecord*>(o)), name))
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
