// Object dictionaries and their iterators.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "acdb15/drawing_values.h"
#include "acdb15/database_data.h"
#include "acdb15/dictionary_entries.h"
#include "acdb15/drawing_filer.h"
#include "acdb15/fault_hooks.h"
#include "acdb15/filer_copies.h"
#include "acdb15/object_kinds.h"
#include "acdb15/object_state.h"
#include "acdb15/object_tracking.h"
#include "acdb15/open_rules.h"
#include "acrx15/deleted_objects.h"
#include "acrx15/strict.h"

// Files objects under names in a dictionary and walks them with iterators. Entries sit in one
// list, where those marked removed are passed over and live counts the rest. The owner stored in
// each object mirrors the entry that setAt made, and both the lookup by id and the check against
// filing an object twice depend on it. An iterator keeps list positions, not entries, and finds
// its dictionary again by id at each step. A deleted iterator leaves an empty shell in its memory,
// so that a later call on it is reported.
AcDbObjectState::DictEntries& AcDbObjectState::entries(const AcDbDictionary* d) { return *d->mEntries; }

namespace hostdb {

bool insertEntry(AcDbDictionary* dict, std::string_view name, AcDbObjectId id) {
  // Asked before set changes the list. Only the first entry is noted, so a dictionary that gets
  // 1000 names while loading is put on grownLists once and not 1000 times.
  bool first = AcDbObjectState::entries(dict).list.empty();
  if (!AcDbObjectState::entries(dict).set(name, id)) return false;
  if (first) noteGrownWhileLoading(dict);
  return true;
}

namespace {

// Walks the whole list, because the entries are looked up by name and not by id.
bool holds(const AcDbDictionary* dict, AcDbObjectId id) {
  for (const AcDbObjectState::DictEntries::Entry& e : AcDbObjectState::entries(dict).list)
    if (!e.removed && e.id == id) return true;
  return false;
}

// Whether a resident object is held by an owner other than this dictionary's entry
// of the name: another key, another dictionary, or an object it extends.
bool heldElsewhere(const AcDbDictionary* dict, const char* name, const AcDbObject* o) {
  AcDbObjectId owner = AcDbObjectState::owner(o);
  // remove clears the owner, so an object taken out of a dictionary can be filed again under any
  // key.
  if (owner.isNull()) return false;
  const AcDbObjectState::DictEntries& entries = AcDbObjectState::entries(dict);
  if (owner == dict->objectId()) {
    // Filing an object again under its own key is allowed. With X under "A", setAt("A", X) finds
    // the same id and passes, while setAt("B", X) does not, and holds then finds X under "A",
    // which makes it a refusal.
    uint32_t found = entries.find(name);
    if (found != AcDbObjectState::DictEntries::kNone && entries.list[found].id == o->objectId())
      return false;
    return holds(dict, o->objectId());
  }
  const AcDbDictionary* other = AcDbDictionary::cast(objectOf(owner));
  // An owner that is no dictionary holds the object for good. A dictionary holds it only while a
  // live entry names it, so a stale owner does not block the move.
  return !other || holds(other, o->objectId());
}

}  // namespace
}  // namespace hostdb

AcDbDictionary::AcDbDictionary() : mEntries(new Entries) {}
AcDbDictionary::~AcDbDictionary() {
  // The names lent through iterators go with the arena that holds them.
  if (mEntries && hostdb::lentText(this))
    for (const Entries::Entry& e : mEntries->list) hoststrict::unlend(e.text);
  delete mEntries;
}


Acad::ErrorStatus AcDbDictionary::getAt(const char* entryName, AcDbObjectId& entryId) const {
  hostdb::checkRead(this, "getAt");
  Acad::ErrorStatus es;
  if (hostdb::lookupFault("getAt", entryName, this, &es, &entryId)) return es;
  if (!entryName) return Acad::eInvalidInput;
  uint32_t found = mEntries->find(entryName);
  if (found == Entries::kNone) return Acad::eKeyNotFound;
  entryId = mEntries->list[found].id;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::getAt(const char* entryName, AcDbObject*& entryObj,
                                        AcDb::OpenMode mode) const {
  hostdb::checkRead(this, "getAt");
  AcDbObjectId id;
  // Goes through the lookup by id, so that a fault set for getAt and the check of the name work
  // the same for both forms.
  Acad::ErrorStatus es = getAt(entryName, id);
  if (es != Acad::eOk) return es;
  return hostdb::openObject(entryObj, id, mode, false, nullptr);
}

bool AcDbDictionary::has(const char* entryName) const {
  hostdb::checkRead(this, "has");
  return entryName && mEntries->find(entryName) != Entries::kNone;
}

bool AcDbDictionary::has(AcDbObjectId objId) const {
  hostdb::checkRead(this, "has");
  AcDbObject* o = hostdb::objectOf(objId);
  // Answers from the owner without a search of the list. The last test matters for a dictionary
  // outside a database: its id is null, and an object without an owner would otherwise match it.
  if (!o || AcDbObjectState::owner(o) != objectId() || objectId().isNull()) return false;
  return true;
}

Adesk::UInt32 AcDbDictionary::numEntries() const {
  hostdb::checkRead(this, "numEntries");
  return mEntries->live;
}

Acad::ErrorStatus AcDbDictionary::setAt(const char* entryName, AcDbObject* newValue,
                                        AcDbObjectId& retObjId) {
  Acad::ErrorStatus es;
  // A null name becomes an empty string here, because a std::string must not be made from a null
  // pointer; the name itself is refused further down.
  if (hostdb::statusFault("setAt", {std::string(entryName ? entryName : "")}, &es)) return es;
  if (!newValue) return Acad::eNullObjectPointer;
  if (!entryName || !*entryName || std::strlen(entryName) > UINT32_MAX) return Acad::eInvalidInput;
  if (!database()) return Acad::eNoDatabase;
  if (!hostdb::fitsDictionary(newValue)) return Acad::eWrongObjectType;
  if (Acad::ErrorStatus refused = hostdb::checkWrite(this, "setAt")) return refused;
  if (Acad::ErrorStatus refused = hostdb::checkText(this, "setAt", entryName)) return refused;
  // A new object must first enter the database, since the entry stores its id and it has none
  // before that. An object already resident only changes its owner.
  if (newValue->isNewObject()) {
    if (Acad::ErrorStatus refused = hostdb::refuseNotMadeWithNew("setAt", newValue))
      return refused;
    es = hostdb::enterDatabase(database(), newValue, objectId());
    if (es != Acad::eOk) return es;
    // The object stays open for write after setAt, and the caller has to close it.
    AcDbObjectState::set(newValue, hostdb::kOpenForWrite, true);
    hostdb::noteOpened(newValue);
  } else {
    if (newValue->database() != database()) return Acad::eWrongDatabase;
    // An object has one owner and one key: another key would file it twice.
    if (hostdb::heldElsewhere(this, entryName, newValue)) return Acad::eAlreadyInDb;
    // The owner may be null after a remove, or name a dictionary that no longer lists the object.
    // has and remove rely on it being right.
    AcDbObjectState::owner(newValue) = objectId();
  }
  hostdb::insertEntry(this, entryName, newValue->objectId());
  retObjId = newValue->objectId();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::remove(const char* entryName) {
  if (!entryName) return Acad::eInvalidInput;
  // The lookup comes before the write check, so a missing key gives eKeyNotFound even when the
  // dictionary is not open for write.
  uint32_t found = mEntries->find(entryName);
  if (found == Entries::kNone) return Acad::eKeyNotFound;
  if (Acad::ErrorStatus refused = hostdb::checkWrite(this, "remove")) return refused;
  // The object stays in the database and only loses its owner. This is done while the entry can
  // still be read for its id.
  if (AcDbObject* o = hostdb::objectOf(mEntries->list[found].id))
    AcDbObjectState::owner(o) = AcDbObjectId::kNull;
  mEntries->remove(found);
  return Acad::eOk;
}

AcDbDictionaryIterator* AcDbDictionary::newIterator(AcRx::DictIterType type) const {
  hostdb::checkRead(this, "newIterator");
  // No status to return: a failing status gives no iterator.
  Acad::ErrorStatus es = Acad::eOk;
  if (hostdb::statusFault("newIterator", this, &es)) return nullptr;
  return new AcDbDictionaryIterator(this, type);
}

Acad::ErrorStatus AcDbDictionary::dwgOutFields(AcDbDwgFiler* filer) const {
  Acad::ErrorStatus es = AcDbObject::dwgOutFields(filer);
  if (es != Acad::eOk || hostdb::drawingFiler(filer)) return es;  // the file nests entries
  // The count must match the pairs that follow, so removed entries are left out of both: a list of
  // three with one removed writes 2 and then two pairs.
  filer->writeInt32(static_cast<Adesk::Int32>(mEntries->live));
  for (const Entries::Entry& e : mEntries->list) {
    if (e.removed) continue;
    filer->writeString(e.text);
    es = filer->writeHardOwnershipId(e.id);
  }
  return es;
}

Acad::ErrorStatus AcDbDictionary::dwgInFields(AcDbDwgFiler* filer) {
  Acad::ErrorStatus es = AcDbObject::dwgInFields(filer);
  if (es != Acad::eOk || hostdb::drawingFiler(filer)) return es;
  Adesk::Int32 count = 0;
  es = filer->readInt32(&count);
  // A count of zero or less reads nothing. The first failed read ends the loop, and the entries
  // filed before it stay.
  for (Adesk::Int32 i = 0; es == Acad::eOk && i < count; ++i) {
    char* name = nullptr;
    AcDbObjectId id;
    es = hostdb::readOwnString(filer, &name);
    if (es == Acad::eOk) es = filer->readHardOwnershipId(&id);
    if (es == Acad::eOk && name) hostdb::insertEntry(this, name, id);
    // Freed in every round, also after a failed read; free accepts the null of a name that never
    // came.
    std::free(name);
  }
  return es;
}

// --- the iterator

AcDbDictionaryIterator::AcDbDictionaryIterator(const AcDbDictionary* dict, AcRx::DictIterType type)
    : mOrder(new Order), mDictId(dict->objectId()) {
  const AcDbObjectState::DictEntries& e = AcDbObjectState::entries(dict);
  mOrder->positions.reserve(e.live);
  // Positions are taken once, so entries added later are not visited. For A, a removed B and C
  // they are 0 and 2.
  for (size_t i = 0; i < e.list.size(); ++i)
    if (!e.list[i].removed) mOrder->positions.push_back(i);
  if (type == AcRx::kDictSorted)
    std::sort(mOrder->positions.begin(), mOrder->positions.end(), [&e](size_t a, size_t b) {
      // Compares bytes, so case counts: "B" comes before "a".
      return std::strcmp(e.list[a].text, e.list[b].text) < 0;
    });
  std::string what = "over dictionary";
  if (!mDictId.isNull()) what += " " + hostdb::handleText(mDictId.handle());
  hoststrict::trackAllocation(this, "iterator", what);
}

AcDbDictionaryIterator::AcDbDictionaryIterator() = default;

AcDbDictionaryIterator::~AcDbDictionaryIterator() {
  // The shell left by an earlier delete has no order, so a second delete is reported and stops
  // here.
  if (deleted("delete")) return;
  hoststrict::destroyingWatched(this, "iterator");
  delete mOrder;
}

void* AcDbDictionaryIterator::operator new(size_t size) { return hoststrict::allocateWatched(size); }

void AcDbDictionaryIterator::operator delete(void* p) {
  if (!p) return;
  // The memory is kept and not given back, and an iterator without an order is built in it, which
  // is what deleted looks for. The global form of new is needed because the class's own operator
  // new hides the placement one.
  hoststrict::keepDeleted(p);
  ::new (p) AcDbDictionaryIterator();
}

bool AcDbDictionaryIterator::deleted(const char* operation) const {
  if (mOrder) return false;
  hoststrict::reportDeletedUse(operation, this, "an iterator");
  return true;
}

namespace {
const AcDbObjectState::DictEntries::Entry* entryAt(AcDbObjectId dictId,
                                              const AcDbObjectState::DictOrder* order,
                                              int index) {
  // Looked up anew on each call, so once the dictionary's object is gone there is no entry and the
  // iterator counts as done.
  const AcDbDictionary* d = AcDbDictionary::cast(hostdb::objectOf(dictId));
  if (!d || index < 0 || index >= static_cast<int>(order->positions.size())) return nullptr;
  return &AcDbObjectState::entries(d).list[order->positions[index]];
}

// The iterator reads its dictionary: the dictionary must be open (or new).
void checkDictionaryOpen(AcDbObjectId dictId, const char* operation) {
  const AcDbObject* d = hostdb::objectOf(dictId);
  if (d && !hostdb::isOpen(d))
    hoststrict::violation(operation, hostdb::describe(d),
                          "iterator used after its dictionary was closed");
}
}  // namespace

const char* AcDbDictionaryIterator::name() const {
  if (deleted("name")) return nullptr;
  const AcDbObjectState::DictEntries::Entry* e = entryAt(mDictId, mOrder, mIndex);
  if (!e) return nullptr;
  // The text belongs to the dictionary and not to the caller. It is noted as lent, and the
  // dictionary's destructor takes it back.
  hostdb::lendText(hostdb::objectOf(mDictId), e->text, "the name of a dictionary entry");
  return e->text;
}

AcDbObjectId AcDbDictionaryIterator::objectId() const {
  if (deleted("objectId")) return AcDbObjectId::kNull;
  checkDictionaryOpen(mDictId, "objectId");
  const AcDbObjectState::DictEntries::Entry* e = entryAt(mDictId, mOrder, mIndex);
  return e ? e->id : AcDbObjectId::kNull;
}

Acad::ErrorStatus AcDbDictionaryIterator::getObject(AcDbObject*& object, AcDb::OpenMode mode) {
  if (deleted("getObject")) return Acad::eIteratorDone;
  checkDictionaryOpen(mDictId, "getObject");
  const AcDbObjectState::DictEntries::Entry* e = entryAt(mDictId, mOrder, mIndex);
  if (!e) return Acad::eIteratorDone;
  Acad::ErrorStatus es;
  if (hostdb::statusFault("getObject", hostdb::objectOf(e->id), &es)) return es;
  return hostdb::openObject(object, e->id, mode, false, nullptr);
}

bool AcDbDictionaryIterator::done() const {
  if (deleted("done")) return true;
  return entryAt(mDictId, mOrder, mIndex) == nullptr;
}

bool AcDbDictionaryIterator::next() {
  if (deleted("next")) return false;
  checkDictionaryOpen(mDictId, "next");
  // The index stops one past the last position: with three entries it stays at 3 however often
  // next is called.
  if (mIndex < static_cast<int>(mOrder->positions.size())) ++mIndex;
  return !done();
}
