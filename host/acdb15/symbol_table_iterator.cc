// Walks over a table's records, skipping erased ones when asked. Each iterator is
// a host allocation that its caller deletes.
#include <new>

#include "acdb15/fault_hooks.h"
#include "acdb15/object_state.h"
#include "acdb15/open_rules.h"
#include "acdb15/symbol_tables.h"
#include "acrx15/deleted_objects.h"
#include "acrx15/strict.h"

namespace {

// Keeps its place as an index into the table's ordered record list and looks the table up again by
// id on each use, so no pointer to the list outlives a call. start puts the index at one end, step
// moves it, and done tells whether it lies on a record; getRecord builds on getRecordId, which
// builds on done. Calls first ask deleted, because operator delete leaves a marked object in the
// memory so that a stale pointer is reported. step and getRecordId also need the table open.
const std::vector<AcDbObjectId>* recordsOf(AcDbObjectId tableId) {
  const AcDbSymbolTable* t = AcDbSymbolTable::cast(hostdb::objectOf(tableId));
  return t ? &AcDbObjectState::records(t).order : nullptr;
}

std::string tableKeyword(const AcDbSymbolTable* t) {
  std::vector<std::string> names = hostdb::targetsOf(t);
  return names.empty() ? std::string("table") : names.back();
}

// The iterator reads its table: the table must be open.
void checkTableOpen(AcDbObjectId tableId, const char* operation) {
  const AcDbObject* t = hostdb::objectOf(tableId);
  if (t && !hostdb::isOpen(t))
    hoststrict::violation(operation, hostdb::describe(t),
                          "iterator used after its table was closed");
}

}  // namespace

AcDbSymbolTableIterator::AcDbSymbolTableIterator(const AcDbSymbolTable* table, bool atBeginning,
                                                 bool skipDeleted)
    : mTableId(table->objectId()) {
  hoststrict::trackAllocation(this, "iterator", "over " + tableKeyword(table));
  start(atBeginning, skipDeleted);
}

AcDbSymbolTableIterator::AcDbSymbolTableIterator() : mDeleted(true) {}

AcDbSymbolTableIterator::~AcDbSymbolTableIterator() {
  // On a second delete this runs on the marked object that operator delete built, so the use is
  // reported and the normal bookkeeping skipped.
  if (deleted("delete")) return;
  hoststrict::destroyingWatched(this, "iterator");
}

void* AcDbSymbolTableIterator::operator new(size_t size) { return hoststrict::allocateWatched(size); }

void AcDbSymbolTableIterator::operator delete(void* p) {
  if (!p) return;
  // The destructor has already run here. The memory is kept and an object with mDeleted set is
  // built in it, which later calls on the old pointer then find.
  hoststrict::keepDeleted(p);
  ::new (p) AcDbSymbolTableIterator();
}

bool AcDbSymbolTableIterator::deleted(const char* operation) const {
  if (!mDeleted) return false;
  hoststrict::reportDeletedUse(operation, this, "an iterator");
  return true;
}

void AcDbSymbolTableIterator::start(bool atBeginning, bool skipDeleted) {
  if (deleted("start")) return;
  const std::vector<AcDbObjectId>* r = recordsOf(mTableId);
  int n = r ? static_cast<int>(r->size()) : 0;
  // With 5 records the index starts at 0 or 4. With none, walking backwards starts at -1, which
  // done takes as the end.
  mIndex = atBeginning ? 0 : n - 1;
  if (skipDeleted)
    while (mIndex >= 0 && mIndex < n && (*r)[mIndex].isErased()) mIndex += atBeginning ? 1 : -1;
}

bool AcDbSymbolTableIterator::done() const {
  if (deleted("done")) return true;
  const std::vector<AcDbObjectId>* r = recordsOf(mTableId);
  return !r || mIndex < 0 || mIndex >= static_cast<int>(r->size());
}

void AcDbSymbolTableIterator::step(bool forward, bool skipDeleted) {
  if (deleted("step")) return;
  checkTableOpen(mTableId, "step");
  const std::vector<AcDbObjectId>* r = recordsOf(mTableId);
  if (!r) return;
  int n = static_cast<int>(r->size());
  // Moves once even when erased records are not skipped. The range tests come before the element
  // access, so running off either end stops the loop.
  do {
    mIndex += forward ? 1 : -1;
  } while (skipDeleted && mIndex >= 0 && mIndex < n && (*r)[mIndex].isErased());
}

Acad::ErrorStatus AcDbSymbolTableIterator::getRecordId(AcDbObjectId& id) const {
  if (deleted("getRecordId")) return Acad::eIteratorDone;
  checkTableOpen(mTableId, "getRecordId");
  // done also covers a missing table, so the list used next is not null and the index is within
  // it.
  if (done()) return Acad::eIteratorDone;
  id = (*recordsOf(mTableId))[mIndex];
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableIterator::getRecord(AcDbSymbolTableRecord*& record,
                                                     AcDb::OpenMode mode,
                                                     bool openErasedRecord) const {
  AcDbObjectId id;
  Acad::ErrorStatus es = getRecordId(id);
  if (es != Acad::eOk) return es;
  if (hostdb::statusFault("getRecord", hostdb::objectOf(id), &es)) return es;
  return hostdb::openAs(record, id, mode, openErasedRecord, Acad::eNotThatKindOfClass);
}
