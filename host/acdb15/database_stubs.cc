// Stubs, handles and the entry of objects into a database.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "acdb15/database_data.h"
#include "acdb15/dictionary_entries.h"
#include "acdb15/open_rules.h"
#include "acdb15/object_tracking.h"
#include "acdb15/symbol_tables.h"
#include "dbents.h"

namespace hostdb {

namespace {

// A new stub at the end of the database's stubs, or null when the index can name
// no more of them.
AcDbStub* newStub(AcDbDatabaseData* d) {
  if (d->stubs.size() >= HandleIndex::kMaxStubs) return nullptr;
  return &d->stubs.emplace_back();
}

uint32_t lastPosition(const AcDbDatabaseData* d) { return static_cast<uint32_t>(d->stubs.size() - 1); }

}  // namespace

AcDbStub* claimStub(AcDbDatabase* db, uint64_t handle) {
  AcDbDatabaseData* d = db->data();
  if (handle != 0) {
    if (AcDbStub* known = d->byHandle.find(handle)) return known->object ? nullptr : known;
    AcDbStub* s = newStub(d);
    if (!s) return nullptr;
    s->handle = AcDbHandle(handle);
    d->byHandle.insert(lastPosition(d));
    if (handle > d->highestHandle) d->highestHandle = handle;
    return s;
  }
  if (d->loading) {
    AcDbStub* s = newStub(d);
    if (s && (d->pendingRuns.empty() || d->pendingRuns.back().part != d->loadPart))
      d->pendingRuns.push_back({d->loadPart, lastPosition(d)});
    return s;
  }
  uint64_t next = nextFreeHandle(db);
  if (next == 0) return nullptr;
  AcDbStub* s = newStub(d);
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
  // The runs by part, keeping the order of making within a part.
  std::vector<AcDbDatabaseData::PendingRun> runs;
  runs.swap(d->pendingRuns);
  std::vector<std::pair<uint32_t, uint32_t>> ranges;  // [first, end) of each run, by part
  ranges.reserve(runs.size());
  for (size_t i = 0; i < runs.size(); ++i)
    ranges.emplace_back(runs[i].first, i + 1 < runs.size() ? runs[i + 1].first
                                                            : static_cast<uint32_t>(d->stubs.size()));
  std::vector<size_t> order(runs.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&runs](size_t a, size_t b) { return runs[a].part < runs[b].part; });
  for (size_t run : order) {
    for (uint32_t position = ranges[run].first; position < ranges[run].second; ++position) {
      AcDbStub& s = d->stubs[position];
      if (!s.handle.isNull()) continue;  // its handle came from the file
      uint64_t next = nextFreeHandle(db);
      if (next == 0) return false;
      s.handle = AcDbHandle(next);
      d->byHandle.insert(position);
    }
  }
  // The drawing as read is what most of a run holds: the lists that grew while it
  // was read give their room for growth back.
  std::vector<AcDbObjectId> grown;
  grown.swap(d->grownLists);
  for (AcDbObjectId id : grown) {
    AcDbObject* o = objectOf(id);
    if (!o || isDead(o)) continue;
    if (AcDbDictionary* dict = AcDbDictionary::cast(o)) {
      AcDbObjectState::entries(dict).shrink();
    } else if (AcDbBlockTableRecord* block = AcDbBlockTableRecord::cast(o)) {
      AcDbObjectState::entities(block).ids.shrink_to_fit();
    }
  }
  return true;
}

void noteGrownWhileLoading(const AcDbObject* list) {
  AcDbDatabase* db = list->database();
  if (db && db->data()->loading) db->data()->grownLists.push_back(list->objectId());
}

namespace {

// The kept record still has the name: usually spelt as asked, so a plain compare
// answers first.
bool keptName(const char* have, const char* name) {
  return std::strcmp(have, name) == 0 || sameNameIgnoringCase(have, name);
}

AcDbObjectId keptRecord(AcDbObjectId* kept, uint64_t* keptNames, AcDbObjectId table,
                        const char* name) {
  if (const AcDbObject* o = objectOf(*kept)) {
    if (!isErasedFlag(o) && AcDbObjectState::owner(o) == table) {
      // No record changed its name since it was confirmed: it still has it.
      if (*keptNames == gRecordNames) return *kept;
      if (keptName(AcDbObjectState::name(static_cast<const AcDbSymbolTableRecord*>(o)), name)) {
        *keptNames = gRecordNames;
        return *kept;
      }
    }
  }
  *kept = findRecord(table, name, false);
  *keptNames = gRecordNames;
  return *kept;
}

}  // namespace

AcDbObjectId defaultLayer(AcDbDatabase* db) {
  AcDbDatabaseData* d = db->data();
  return keptRecord(&d->defaultLayer, &d->defaultLayerNames, d->layerTable, "0");
}

AcDbObjectId defaultLinetype(AcDbDatabase* db) {
  AcDbDatabaseData* d = db->data();
  return keptRecord(&d->defaultLinetype, &d->defaultLinetypeNames, d->linetypeTable, "ByLayer");
}

Acad::ErrorStatus enterDatabase(AcDbDatabase* db, AcDbObject* obj, AcDbObjectId owner,
                                uint64_t handle) {
  if (!db) return Acad::eNoDatabase;
  if (Acad::ErrorStatus refused = refuseWhileSaving(db, "add to the drawing", obj))
    return refused;
  // A new entity given the layer, linetype or block of another database, or of
  // one deleted.
  if (isEntityClass(obj->isA())) {
    const AcDbEntity* e = static_cast<const AcDbEntity*>(obj);
    const AcDbBlockReference* ref = AcDbBlockReference::cast(obj);
    for (AcDbObjectId record : {AcDbObjectState::layer(e), AcDbObjectState::linetype(e),
                                ref ? ref->blockTableRecord() : AcDbObjectId::kNull})
      if (!record.isNull() && record.database() != db) return Acad::eWrongDatabase;
  }
  AcDbStub* s = claimStub(db, handle);
  if (!s) return Acad::eHandleInUse;
  s->object = obj;
  const AcRxClass* cls = obj->isA();
  s->className = cls->name();
  AcDbObjectState::stub(obj) = s;
  AcDbObjectState::owner(obj) = owner;
  giveEntityDefaults(obj, cls, db);
  noteInDatabase(obj);
  return Acad::eOk;
}

void giveEntityDefaults(AcDbObject* o, const AcRxClass* cls, AcDbDatabase* db) {
  if (!isEntityClass(cls)) return;
  AcDbEntity* e = static_cast<AcDbEntity*>(o);
  if (AcDbObjectState::layer(e).isNull()) AcDbObjectState::layer(e) = defaultLayer(db);
  if (AcDbObjectState::linetype(e).isNull()) AcDbObjectState::linetype(e) = defaultLinetype(db);
}

}  // namespace hostdb
