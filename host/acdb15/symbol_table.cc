// Symbol tables: records in order, names ignoring case, anonymous numbering.
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "acdb15/drawing_values.h"
#include "acdb15/database_data.h"
#include "acdb15/drawing_filer.h"
#include "acdb15/fault_hooks.h"
#include "acdb15/filer_copies.h"
#include "acdb15/object_kinds.h"
#include "acdb15/object_state.h"
#include "acdb15/object_tracking.h"
#include "acdb15/open_rules.h"
#include "acdb15/symbol_tables.h"
#include "acrx15/strict.h"
#include "sdk/deallocation_kinds.h"
#include "acrx15/out_of_memory.h"

namespace {
const hoststrict::KindDescription kCopies(hostsdk::kCopyKind, "free");
}

// Returns a mutable reference from a const table: mRecords is a pointer, so lookups that take a
// const table can still refresh its lastFound, lastAsked and lastKey.
AcDbObjectState::TableRecords& AcDbObjectState::records(const AcDbSymbolTable* t) {
  return *t->mRecords;
}

namespace hostdb {

// Raised by renameRecord once a name has changed in an index; insertRecord leaves it as it is.
uint64_t gRecordNames = 1;

// Folds byte by byte, so the key is as long as the name; null gives the empty key.
std::string nameKey(const char* name) {
  std::string key = name ? name : "";
  for (char& c : key) c = upperAscii(c);
  return key;
}

AcDbObjectId findRecord(AcDbObjectId tableId, const char* name, bool includeErased) {
  return findRecordIn(AcDbSymbolTable::cast(objectOf(tableId)), name, includeErased);
}

// Remembers the last hit, so that asking again for one name, in the same or another case, skips
// the index. A miss is not remembered. Null table or name gives the null id.
AcDbObjectId findRecordIn(const AcDbSymbolTable* table, const char* name, bool includeErased) {
  if (!table || !name) return AcDbObjectId::kNull;
  AcDbObjectState::TableRecords& r = AcDbObjectState::records(table);
  AcDbObjectId found;
  // A null lastFound marks the memory as empty, whatever the two strings still hold. The exact
  // spelling is compared first, then the key without regard to case.
  if (!r.lastFound.isNull() &&
      (std::strcmp(r.lastAsked.c_str(), name) == 0 || NameIndex::isKeyOf(r.lastKey.c_str(), name))) {
    found = r.lastFound;
  } else {
    found = r.byName.find(name);
    if (found.isNull()) return AcDbObjectId::kNull;
    r.lastKey = nameKey(name);
    r.lastAsked = name;
    r.lastFound = found;
  }
  // Tested on each call and not remembered, so erasing or unerasing a record needs no reset of
  // lastFound.
  if (!includeErased) {
    AcDbObject* o = objectOf(found);
    if (!o || isErasedFlag(o)) return AcDbObjectId::kNull;
  }
  return found;
}

namespace {

// Keeps the per-letter maximum for a numbered anonymous name such as "*B12".
void noteAnonymous(AcDbObjectState::TableRecords& r, const char* name) {
  // For "*b12" the letter counts as B and n becomes 12, so a maximum of 7 rises to 12 and one of
  // 20 stays. A bare "*B" or a name such as "*B1x" changes nothing.
  if (name[0] != '*') return;
  char letter = upperAscii(name[1]);
  if (letter < 'A' || letter > 'Z' || !name[2]) return;
  long n = 0;  // at most nine digits: no overflow
  size_t i = 2;
  for (; name[i]; ++i) {
    // Digits stand at places 2 to 10; a tenth digit, at place 11, makes the name count as not
    // numbered.
    if (i > 10 || name[i] < '0' || name[i] > '9') return;
    n = n * 10 + (name[i] - '0');
  }
  int& most = r.anonymousMax[letter - 'A'];
  if (n > most && n < 2147483647) most = static_cast<int>(n);
}

// An erased record does not hold its name: another record may take it.
bool nameTaken(const AcDbObjectState::TableRecords& r, const char* name) {
  AcDbObject* o = objectOf(r.byName.find(name));
  return o && !isErasedFlag(o);
}

void index(AcDbObjectState::TableRecords& r, const char* name, AcDbObjectId id, size_t position) {
  // A position at or past the end appends, which is what kAtEnd relies on.
  if (position < r.order.size()) r.order.insert(r.order.begin() + static_cast<long>(position), id);
  else r.order.push_back(id);
  r.byName.put(name, id);
  // The name may until now have led to an erased record, so the remembered answer can no longer be
  // used.
  r.lastFound = AcDbObjectId::kNull;
  noteAnonymous(r, name);
}

}  // namespace

// The name is checked before the record enters the database, so a duplicate is refused with
// nothing changed. Indexing comes last because the record has an object id only once enterDatabase
// has succeeded.
Acad::ErrorStatus insertRecord(AcDbSymbolTable* table, AcDbSymbolTableRecord* record,
                               uint64_t handle, size_t position, AcDbObjectId* id) {
  AcDbObjectState::TableRecords& r = AcDbObjectState::records(table);
  const char* name = AcDbObjectState::name(record);
  if (nameTaken(r, name)) return Acad::eDuplicateKey;
  Acad::ErrorStatus es = enterDatabase(table->database(), record, table->objectId(), handle);
  if (es != Acad::eOk) return es;
  index(r, name, record->objectId(), position);
  if (id) *id = record->objectId();
  return Acad::eOk;
}

// Renames a record in its table's index; eDuplicateKey when the name is taken.
Acad::ErrorStatus renameRecord(AcDbSymbolTableRecord* record, const char* oldName,
                               const char* newName) {
  AcDbSymbolTable* table = AcDbSymbolTable::cast(objectOf(AcDbObjectState::owner(record)));
  // A record in no table has no index entry to move. Its name is indexed later, by insertRecord.
  if (!table || !stubOf(record)) return Acad::eOk;
  AcDbObjectState::TableRecords& r = AcDbObjectState::records(table);
  if (!oldName) oldName = "";
  // The index ignores case, so going from "Walls" to "WALLS" leaves it alone; setName still stores
  // the new spelling.
  if (sameNameIgnoringCase(oldName, newName)) return Acad::eOk;
  if (nameTaken(r, newName)) return Acad::eDuplicateKey;
  // The id goes with the name because an erased record may share that name with this one.
  r.byName.erase(oldName, record->objectId());
  r.byName.put(newName, record->objectId());
  r.lastFound = AcDbObjectId::kNull;
  ++gRecordNames;
  noteAnonymous(r, newName);
  return Acad::eOk;
}

}  // namespace hostdb

// --- AcDbSymbolTableRecord

namespace {
constexpr size_t kNameRoom = 16;
}  // namespace

AcDbSymbolTableRecord::AcDbSymbolTableRecord() = default;
AcDbSymbolTableRecord::~AcDbSymbolTableRecord() {
  if (hostdb::lentText(this)) hoststrict::unlend(mName);
  hostdb::giveStorage(mName);
}

// Hands out the record's own buffer, not a copy. Once it is lent, setName moves to a new buffer
// instead of writing over the text the caller holds.
Acad::ErrorStatus AcDbSymbolTableRecord::getName(const char*& name) const {
  hostdb::checkRead(this, "getName");
  name = mName ? mName : "";
  hostdb::lendText(this, mName, "the name of a symbol table record");
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::getName(char*& name) const {
  hostdb::checkRead(this, "getName");
  name = hostmemory::copyText(mName ? mName : "");
  // The caller's to free: tracked until it does.
  hoststrict::trackAllocation(name, hostsdk::kCopyKind,
                              "of the name of " + hostdb::describe(this));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::setName(const char* name) {
  if (!name || !*name) return Acad::eInvalidInput;
  if (Acad::ErrorStatus refused = hostdb::checkWrite(this, "setName")) return refused;
  if (Acad::ErrorStatus refused = hostdb::checkText(this, "setName", name)) return refused;
  // The index is asked first: a name already taken returns here with mName unchanged.
  Acad::ErrorStatus es = hostdb::renameRecord(this, mName, name);
  if (es != Acad::eOk) return es;
  size_t length = std::strlen(name);
  // A name takes at least kNameRoom bytes (of the objects' pool), so that a short
  // name that nobody was lent is renamed in place (the "*B" that add numbers).
  if (mName && !hostdb::lentText(this) && length < std::max(std::strlen(mName) + 1, kNameRoom)) {
    std::memcpy(mName, name, length + 1);
    return Acad::eOk;
  }
  char* copy = static_cast<char*>(hostdb::takeStorage(std::max(length + 1, kNameRoom)));
  if (!copy) return Acad::eOutOfMemory;
  // Copied before the old buffer is given back, since name may point into that buffer, as it does
  // when it came from getName.
  std::memcpy(copy, name, length + 1);
  if (hostdb::lentText(this)) hoststrict::unlend(mName);
  hostdb::giveStorage(mName);
  mName = copy;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::dwgOutFields(AcDbDwgFiler* filer) const {
  Acad::ErrorStatus es = AcDbObject::dwgOutFields(filer);
  if (es != Acad::eOk) return es;
  hostdb::fileField(filer, "name");
  return filer->writeString(mName ? mName : "");
}

// Reads in the order dwgOutFields writes: the base class's fields, then the name.
Acad::ErrorStatus AcDbSymbolTableRecord::dwgInFields(AcDbDwgFiler* filer) {
  Acad::ErrorStatus es = AcDbObject::dwgInFields(filer);
  if (es != Acad::eOk) return es;
  char* name = nullptr;
  hostdb::fileField(filer, "name");
  es = hostdb::readOwnString(filer, &name);
  // An unchanged name skips setName and its write check; a change of case alone counts as a change
  // here.
  if (es == Acad::eOk && name && (!mName || std::strcmp(name, mName) != 0)) es = setName(name);
  std::free(name);
  return es;
}

// --- AcDbSymbolTable

AcDbSymbolTable::AcDbSymbolTable() : mRecords(new Records) {}
AcDbSymbolTable::~AcDbSymbolTable() { delete mRecords; }

Acad::ErrorStatus AcDbSymbolTable::getAt(const char* name, AcDbObjectId& recordId,
                                         bool getErasedRecord) const {
  hostdb::checkRead(this, "getAt");
  Acad::ErrorStatus es;
  if (hostdb::lookupFault("getAt", name, this, &es, &recordId)) return es;
  if (!name) return Acad::eInvalidInput;
  // Erased records are included in the search and sorted out below, so one lookup serves both
  // values of getErasedRecord.
  AcDbObjectId id = hostdb::findRecordIn(this, name, true);
  if (id.isNull()) return Acad::eKeyNotFound;
  if (!getErasedRecord && id.isErased()) return Acad::eKeyNotFound;
  recordId = id;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTable::getAt(const char* name, AcDbSymbolTableRecord*& record,
                                         AcDb::OpenMode mode, bool openErasedRecord) const {
  hostdb::checkRead(this, "getAt");
  AcDbObjectId id;
  // openErasedRecord must reach both steps: the lookup of the id and the opening.
  Acad::ErrorStatus es = getAt(name, id, openErasedRecord);
  if (es != Acad::eOk) return es;
  return hostdb::openAs(record, id, mode, openErasedRecord, Acad::eNotThatKindOfClass);
}

bool AcDbSymbolTable::has(const char* name) const {
  hostdb::checkRead(this, "has");
  return !hostdb::findRecordIn(this, name, false).isNull();
}

// Judged by the record's owner and class, without the name index. Unlike has(name), it makes no
// test for erased records.
bool AcDbSymbolTable::has(AcDbObjectId id) const {
  hostdb::checkRead(this, "has");
  AcDbObject* o = hostdb::objectOf(id);
  return o && !o->objectId().isNull() && AcDbObjectState::owner(o) == objectId() &&
         AcDbSymbolTableRecord::cast(o) != nullptr;
}

Acad::ErrorStatus AcDbSymbolTable::add(AcDbObjectId& recordId, AcDbSymbolTableRecord* record) {
  Acad::ErrorStatus es;
  const char* name = record ? AcDbObjectState::name(record) : "";
  if (HOST_FAULT_ARMED("add") && hostdb::statusFault("add", {std::string(name)}, &es)) return es;
  if (!record) return Acad::eNullObjectPointer;
  if (!record->isNewObject()) return Acad::eAlreadyInDb;
  if (!database()) return Acad::eNoDatabase;
  if (!*name) return Acad::eInvalidInput;
  if (!hostdb::recordFitsTable(this, record)) return Acad::eWrongObjectType;
  if (Acad::ErrorStatus refused = hostdb::checkWrite(this, "add")) return refused;
  if (Acad::ErrorStatus refused = hostdb::refuseNotMadeWithNew("add", record)) return refused;
  int letter = -1;
  // Only a star and one letter ask for a number; "*B12" is added under the name it has.
  if (name[0] == '*' && name[1] && !name[2]) {
    char upper = hostdb::upperAscii(name[1]);
    if (upper >= 'A' && upper <= 'Z') letter = upper - 'A';
  }
  if (letter >= 0) {
    // An anonymous name: the next number of its letter in the drawing.
    char numbered[16] = {name[0], name[1]};
    // With a maximum of 12 for B, "*B" becomes "*B13". The maximum itself rises only when
    // insertRecord indexes the name.
    char* end = std::to_chars(numbered + 2, numbered + sizeof numbered - 1,
                              mRecords->anonymousMax[letter] + 1).ptr;
    *end = '\0';
    // The record is not in the database yet, so this only stores the text; insertRecord does the
    // indexing.
    record->setName(numbered);
  }
  es = hostdb::insertRecord(this, record, 0, hostdb::kAtEnd, &recordId);
  if (es != Acad::eOk) return es;
  // The record stays open for write after a successful add, and the caller closes it.
  AcDbObjectState::set(record, hostdb::kOpenForWrite, true);
  hostdb::noteOpened(record);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTable::add(AcDbSymbolTableRecord* record) {
  AcDbObjectId id;
  return add(id, record);
}

Acad::ErrorStatus AcDbSymbolTable::newIterator(AcDbSymbolTableIterator*& iterator,
                                               bool atBeginning, bool skipDeleted) const {
  hostdb::checkRead(this, "newIterator");
  Acad::ErrorStatus es;
  if (hostdb::statusFault("newIterator", this, &es)) return es;
  // Allocated with new and handed to the caller, who deletes it.
  iterator = new AcDbSymbolTableIterator(this, atBeginning, skipDeleted);
  return Acad::eOk;
}
