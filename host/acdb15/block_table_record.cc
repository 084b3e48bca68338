// Blocks: an ordered list of entity ids with a base point.
#include <strings.h>

#include <new>

#include "acdb15/drawing_values.h"
#include "acdb15/database_data.h"
#include "acdb15/drawing_filer.h"
#include "acdb15/fault_hooks.h"
#include "acdb15/object_state.h"
#include "acdb15/object_tracking.h"
#include "acdb15/open_rules.h"
#include "acdb15/symbol_tables.h"
#include "acrx15/deleted_objects.h"
#include "acrx15/strict.h"

// Keeps each block's entity ids in order and walks them. appendAcDbEntity makes its checks and
// hands over to insertEntity, which enters the entity in the database and adds its id to the list.
// An iterator holds only its block and an index into the live list, so it looks the list up again
// at each call. A null mRecord marks an iterator already deleted, and the iterator's methods test
// for that first.
AcDbObjectState::BlockEntities& AcDbObjectState::entities(const AcDbBlockTableRecord* b) {
  return const_cast<AcDbBlockTableRecord*>(b)->mEntities;
}

namespace hostdb {

// The bare insertion, without the checks or the opening for write that appendAcDbEntity adds. id
// may be null when the caller does not want it.
Acad::ErrorStatus insertEntity(AcDbBlockTableRecord* block, AcDbEntity* entity, uint64_t handle,
                               AcDbObjectId* id) {
  // Has to come first: the id stored below is the one the entity has once it is in the database.
  // On failure the list is untouched.
  Acad::ErrorStatus es = enterDatabase(block->database(), entity, block->objectId(), handle);
  if (es != Acad::eOk) return es;
  std::vector<AcDbObjectId>& ids = AcDbObjectState::entities(block).ids;
  // Most blocks a command makes hold one or two entities: one allocation for both.
  if (ids.capacity() == 0) ids.reserve(2);
  ids.push_back(entity->objectId());
  // True only for the first entity of a block, so later ones are not noted.
  if (ids.size() == 1) noteGrownWhileLoading(block);
  if (id) *id = entity->objectId();
  return Acad::eOk;
}

}  // namespace hostdb

AcDbBlockTableRecord::AcDbBlockTableRecord() = default;
AcDbBlockTableRecord::~AcDbBlockTableRecord() = default;

// Nothing changes until insertEntity runs. On success the entity is left open for write, and the
// caller has to close it.
Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbObjectId& entityId,
                                                         AcDbEntity* entity) {
  Acad::ErrorStatus es;
  if (hostdb::statusFault("appendAcDbEntity", this, &es)) return es;
  if (!entity) return Acad::eNullObjectPointer;
  // Keeps an entity from being listed twice or in two blocks.
  if (!entity->isNewObject()) return Acad::eAlreadyInDb;
  if (!database()) return Acad::eNotInDatabase;
  if (Acad::ErrorStatus refused = hostdb::checkWrite(this, "appendAcDbEntity")) return refused;
  if (Acad::ErrorStatus refused = hostdb::refuseNotMadeWithNew("appendAcDbEntity", entity))
    return refused;
  es = hostdb::insertEntity(this, entity, 0, &entityId);
  if (es != Acad::eOk) return es;
  // The entity starts its database life with one writer and no readers. The flags are set before
  // noteOpened records it as open.
  AcDbObjectState::readers(entity) = 0;
  AcDbObjectState::set(entity, hostdb::kOpenForWrite, true);
  hostdb::noteOpened(entity);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbEntity* entity) {
  AcDbObjectId id;
  return appendAcDbEntity(id, entity);
}

Acad::ErrorStatus AcDbBlockTableRecord::newIterator(AcDbBlockTableRecordIterator*& iterator,
                                                    bool atBeginning, bool skipDeleted) const {
  hostdb::checkRead(this, "newIterator");
  Acad::ErrorStatus es;
  if (hostdb::statusFault("newIterator", this, &es)) return es;
  iterator = new AcDbBlockTableRecordIterator(this, atBeginning, skipDeleted);
  return Acad::eOk;
}

AcGePoint3d AcDbBlockTableRecord::origin() const {
  hostdb::checkRead(this, "origin");
  return mOrigin;
}

Acad::ErrorStatus AcDbBlockTableRecord::setOrigin(const AcGePoint3d& origin) {
  if (Acad::ErrorStatus refused = hostdb::checkWrite(this, "setOrigin")) return refused;
  if (Acad::ErrorStatus refused = hostdb::checkPoint(this, "setOrigin", origin)) return refused;
  mOrigin = origin;
  return Acad::eOk;
}

bool AcDbBlockTableRecord::isLayout() const {
  hostdb::checkRead(this, "isLayout");
  const char* name = AcDbObjectState::name(this);
  // Model space must match in full, paper space by its first 12 characters, both in any case:
  // "*PAPER_SPACE0" is a layout, "*Model_Space1" is not.
  return strcasecmp(name, "*Model_Space") == 0 || strncasecmp(name, "*Paper_Space", 12) == 0;
}

bool AcDbBlockTableRecord::isAnonymous() const {
  hostdb::checkRead(this, "isAnonymous");
  // "*U3" is anonymous; "*Model_Space" is not, being a layout. An empty name fails the first test.
  return AcDbObjectState::name(this)[0] == '*' && !isLayout();
}

// Files the base point after the record's own fields. The entity list is not written here.
Acad::ErrorStatus AcDbBlockTableRecord::dwgOutFields(AcDbDwgFiler* filer) const {
  Acad::ErrorStatus es = AcDbSymbolTableRecord::dwgOutFields(filer);
  if (es != Acad::eOk) return es;
  hostdb::fileField(filer, "origin");
  return filer->writePoint3d(mOrigin);
}

Acad::ErrorStatus AcDbBlockTableRecord::dwgInFields(AcDbDwgFiler* filer) {
  Acad::ErrorStatus es = AcDbSymbolTableRecord::dwgInFields(filer);
  if (es != Acad::eOk) return es;
  // Read into a copy, so a failed read leaves mOrigin as it was.
  AcGePoint3d origin = mOrigin;
  hostdb::fileField(filer, "origin");
  es = filer->readPoint3d(&origin);
  if (es == Acad::eOk) mOrigin = origin;
  return es;
}

// --- the entity iterator

namespace {

// The iterator reads its block: the block must be open (or new). A block deleted
// under it ends the walk.
bool blockReadable(const AcDbBlockTableRecord* block, const char* operation) {
  if (hostdb::isDead(block)) {
    hoststrict::violation(operation, hostdb::describe(block),
                          "iterator used after its block was deleted; the walk ends");
    return false;
  }
  // A closed block is reported but still counts as readable, so the walk can go on. A new block
  // has no stub and passes without a report.
  if (hostdb::stubOf(block) && !hostdb::isOpen(block))
    hoststrict::violation(operation, hostdb::describe(block),
                          "iterator used after its block was closed");
  return true;
}

}  // namespace

// record must not be null: start tests mRecord and would take the iterator for a deleted one.
AcDbBlockTableRecordIterator::AcDbBlockTableRecordIterator(const AcDbBlockTableRecord* record,
                                                           bool atBeginning, bool skipDeleted)
    : mRecord(record) {
  hoststrict::trackAllocation(this, "iterator",
                              std::string("over block ") + AcDbObjectState::name(record));
  start(atBeginning, skipDeleted);
}

// Makes the marker that operator delete leaves behind, known by its null mRecord.
AcDbBlockTableRecordIterator::AcDbBlockTableRecordIterator() : mRecord(nullptr) {}

AcDbBlockTableRecordIterator::~AcDbBlockTableRecordIterator() {
  // On a second delete the marker is found here, reported, and not passed on to destroyingWatched
  // again.
  if (deleted("delete")) return;
  hoststrict::destroyingWatched(this, "iterator");
}

void* AcDbBlockTableRecordIterator::operator new(size_t size) {
  return hoststrict::allocateWatched(size);
}

// The destructor has already run. Building the empty iterator in the kept memory is what lets
// deleted() recognise a later use.
void AcDbBlockTableRecordIterator::operator delete(void* p) {
  if (!p) return;
  hoststrict::keepDeleted(p);
  ::new (p) AcDbBlockTableRecordIterator();
}

bool AcDbBlockTableRecordIterator::deleted(const char* operation) const {
  if (mRecord) return false;
  hoststrict::reportDeletedUse(operation, this, "an iterator");
  return true;
}

void AcDbBlockTableRecordIterator::start(bool atBeginning, bool skipDeleted) {
  if (deleted("start")) return;
  const std::vector<AcDbObjectId>& ids = AcDbObjectState::entities(mRecord).ids;
  int n = static_cast<int>(ids.size());
  // An empty block gives 0 or -1, and done() is true for both. With three ids, the last erased, a
  // start from the end that skips erased entities moves from 2 to 1.
  mIndex = atBeginning ? 0 : n - 1;
  if (skipDeleted)
    while (mIndex >= 0 && mIndex < n && ids[mIndex].isErased()) mIndex += atBeginning ? 1 : -1;
}

bool AcDbBlockTableRecordIterator::done() const {
  if (deleted("done")) return true;
  if (hostdb::isDead(mRecord)) return true;
  // The size is read afresh, so entities appended during a forward walk are reached too.
  return mIndex < 0 || mIndex >= static_cast<int>(AcDbObjectState::entities(mRecord).ids.size());
}

void AcDbBlockTableRecordIterator::step(bool forward, bool skipDeleted) {
  if (deleted("step")) return;
  if (!blockReadable(mRecord, "step")) {
    // An index of -1 lies outside the list, so the walk is over.
    mIndex = -1;
    return;
  }
  const std::vector<AcDbObjectId>& ids = AcDbObjectState::entities(mRecord).ids;
  int n = static_cast<int>(ids.size());
  // Moves at least once, then on past erased ids if asked. From index 0 with the second of three
  // erased, a forward step lands on 2 when skipping and on 1 when not.
  do {
    mIndex += forward ? 1 : -1;
  } while (skipDeleted && mIndex >= 0 && mIndex < n && ids[mIndex].isErased());
}

Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntityId(AcDbObjectId& entityId) const {
  if (deleted("getEntityId")) return Acad::eIteratorDone;
  // done() also guards the indexing below, since it is false only for an index within the list.
  if (!blockReadable(mRecord, "getEntityId") || done()) return Acad::eIteratorDone;
  entityId = AcDbObjectState::entities(mRecord).ids[mIndex];
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntity(AcDbEntity*& entity, AcDb::OpenMode mode,
                                                          bool openErasedEntity) const {
  // Tested here as well as in getEntityId, so that the report names the call the user made.
  if (deleted("getEntity")) return Acad::eIteratorDone;
  AcDbObjectId id;
  Acad::ErrorStatus es = getEntityId(id);
  if (es != Acad::eOk) return es;
  if (hostdb::statusFault("getEntity", hostdb::objectOf(id), &es)) return es;
  return hostdb::openAs(entity, id, mode, openErasedEntity, Acad::eNotAnEntity);
}

AcDbBlockTableRecord* AcDbBlockTableRecordIterator::blockTableRecord() const {
  if (deleted("blockTableRecord")) return nullptr;
  return const_cast<AcDbBlockTableRecord*>(mRecord);
}
