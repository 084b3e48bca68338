// Symbol tables: records in order, names ignoring case, anonymous numbering.
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "acdb15/database_data.h"
#include "acdb15/drawing_filer.h"
#include "acdb15/fault_hooks.h"
#include "acdb15/object_state.h"
#include "acdb15/object_tracking.h"
#include "acdb15/open_rules.h"
#include "acdb15/symbol_tables.h"
#include "acrx15/strict.h"
#include "sdk/deallocation_kinds.h"

namespace {
const hoststrict::KindDescription kCopies(hostsdk::kCopyKind, "free");
}

AcDbObjectState::TableRecords& AcDbObjectState::records(const AcDbSymbolTable* t) {
  return *t->mRecords;
}

namespace hostdb {

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// True when name, in upper case, is key.
bool isKeyOf(const std::string& key, const char* name) {
  size_t i = 0;
  for (; i < key.size(); ++i)
    if (name[i] == '\0' || upper(name[i]) != key[i]) return false;
  return name[i] == '\0';
}

}  // namespace

std::string nameKey(const char* name) {
  std::string key = name ? name : "";
  for (char& c : key) c = upper(c);
  return key;
}

AcDbObjectId findRecord(AcDbObjectId tableId, const char* name, bool includeErased) {
  return findRecordIn(AcDbSymbolTable::cast(objectOf(tableId)), name, includeErased);
}

AcDbObjectId findRecordIn(const AcDbSymbolTable* table, const char* name, bool includeErased) {
  if (!table || !name) return AcDbObjectId::kNull;
  AcDbObjectState::TableRecords& r = AcDbObjectState::records(table);
  AcDbObjectId found;
  if (!r.lastFound.isNull() &&
      (std::strcmp(r.lastAsked.c_str(), name) == 0 || isKeyOf(r.lastKey, name))) {
    found = r.lastFound;
  } else {
    std::string key = nameKey(name);
    auto it = r.byName.find(key);
    if (it == r.byName.end()) return AcDbObjectId::kNull;
    found = it->second;
    r.lastKey.swap(key);
    r.lastAsked = name;
    r.lastFound = found;
  }
  if (!includeErased) {
    AcDbObject* o = objectOf(found);
    if (!o || isErasedFlag(o)) return AcDbObjectId::kNull;
  }
  return found;
}

namespace {

// "*B" and a letter: the letter's index, else -1.
int anonymousLetter(const std::string& key) {
  if (key.size() < 2 || key[0] != '*' || key[1] < 'A' || key[1] > 'Z') return -1;
  return key[1] - 'A';
}

// Keeps the per-letter maximum for a numbered anonymous name such as "*B12".
void noteAnonymous(AcDbObjectState::TableRecords& r, const std::string& key) {
  int letter = anonymousLetter(key);
  if (letter < 0 || key.size() < 3 || key.size() > 11) return;
  long n = 0;  // at most nine digits: no overflow
  for (size_t i = 2; i < key.size(); ++i) {
    if (key[i] < '0' || key[i] > '9') return;
    n = n * 10 + (key[i] - '0');
  }
  if (n > r.anonymousMax[letter] && n < 2147483647) r.anonymousMax[letter] = static_cast<int>(n);
}

bool nameTaken(const AcDbObjectState::TableRecords& r, const std::string& key) {
  auto it = r.byName.find(key);
  if (it == r.byName.end()) return false;
  AcDbObject* o = objectOf(it->second);
  return o && !isErasedFlag(o);
}

void index(AcDbObjectState::TableRecords& r, const std::string& key, AcDbObjectId id, size_t position) {
  if (position < r.order.size()) r.order.insert(r.order.begin() + static_cast<long>(position), id);
  else r.order.push_back(id);
  r.byName[key] = id;
  r.lastFound = AcDbObjectId::kNull;
  noteAnonymous(r, key);
}

}  // namespace

Acad::ErrorStatus insertRecord(AcDbSymbolTable* table, AcDbSymbolTableRecord* record,
                               uint64_t handle, size_t position, AcDbObjectId* id) {
  AcDbObjectState::TableRecords& r = AcDbObjectState::records(table);
  std::string key = nameKey(AcDbObjectState::name(record));
  if (nameTaken(r, key)) return Acad::eDuplicateKey;
  Acad::ErrorStatus es = enterDatabase(table->database(), record, table->objectId(), handle);
  if (es != Acad::eOk) return es;
  index(r, key, record->objectId(), position);
  if (id) *id = record->objectId();
  return Acad::eOk;
}

// Renames a record in its table's index; eDuplicateKey when the name is taken.
Acad::ErrorStatus renameRecord(AcDbSymbolTableRecord* record, const char* oldName,
                               const char* newName) {
  AcDbSymbolTable* table = AcDbSymbolTable::cast(objectOf(AcDbObjectState::owner(record)));
  if (!table || !stubOf(record)) return Acad::eOk;
  AcDbObjectState::TableRecords& r = AcDbObjectState::records(table);
  std::string oldKey = nameKey(oldName), newKey = nameKey(newName);
  if (oldKey == newKey) return Acad::eOk;
  if (nameTaken(r, newKey)) return Acad::eDuplicateKey;
  auto it = r.byName.find(oldKey);
  if (it != r.byName.end() && it->second == record->objectId()) r.byName.erase(it);
  r.byName[newKey] = record->objectId();
  r.lastFound = AcDbObjectId::kNull;
  noteAnonymous(r, newKey);
  return Acad::eOk;
}

}  // namespace hostdb

// --- AcDbSymbolTableRecord

AcDbSymbolTableRecord::AcDbSymbolTableRecord() = default;
AcDbSymbolTableRecord::~AcDbSymbolTableRecord() {
  if (hostdb::lentText(this)) hoststrict::unlend(mName);
  std::free(mName);
}

Acad::ErrorStatus AcDbSymbolTableRecord::getName(const char*& name) const {
  hostdb::checkRead(this, "getName");
  name = mName ? mName : "";
  hostdb::lendText(this, mName, "the name of a symbol table record");
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::getName(char*& name) const {
  hostdb::checkRead(this, "getName");
  name = strdup(mName ? mName : "");
  // The caller's to free: tracked until it does.
  hoststrict::trackAllocation(name, hostsdk::kCopyKind,
                              "of the name of " + hostdb::describe(this));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::setName(const char* name) {
  if (!name || !*name) return Acad::eInvalidInput;
  if (Acad::ErrorStatus refused = hostdb::checkWrite(this, "setName")) return refused;
  Acad::ErrorStatus es = hostdb::renameRecord(this, mName, name);
  if (es != Acad::eOk) return es;
  char* copy = strdup(name);
  if (hostdb::lentText(this)) hoststrict::unlend(mName);
  std::free(mName);
  mName = copy;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::dwgOutFields(AcDbDwgFiler* filer) const {
  Acad::ErrorStatus es = AcDbObject::dwgOutFields(filer);
  if (es != Acad::eOk) return es;
  hostdb::fileField(filer, "name");
  return filer->writeString(mName ? mName : "");
}

Acad::ErrorStatus AcDbSymbolTableRecord::dwgInFields(AcDbDwgFiler* filer) {
  Acad::ErrorStatus es = AcDbObject::dwgInFields(filer);
  if (es != Acad::eOk) return es;
  char* name = nullptr;
  hostdb::fileField(filer, "name");
  es = filer->readString(&name);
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
  Acad::ErrorStatus es = getAt(name, id, openErasedRecord);
  if (es != Acad::eOk) return es;
  return hostdb::openAs(record, id, mode, openErasedRecord, Acad::eNotThatKindOfClass);
}

bool AcDbSymbolTable::has(const char* name) const {
  hostdb::checkRead(this, "has");
  return !hostdb::findRecordIn(this, name, false).isNull();
}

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
  if (Acad::ErrorStatus refused = hostdb::checkWrite(this, "add")) return refused;
  int letter = -1;
  if (name[0] == '*' && name[1] && !name[2]) {
    int upper = std::toupper(static_cast<unsigned char>(name[1]));
    if (upper >= 'A' && upper <= 'Z') letter = upper - 'A';
  }
  if (letter >= 0) {
    // An anonymous name: the next number of its letter in the drawing.
    char numbered[16] = {name[0], name[1]};
    char* end = std::to_chars(numbered + 2, numbered + sizeof numbered - 1,
                              mRecords->anonymousMax[letter] + 1).ptr;
    *end = '\0';
    record->setName(numbered);
  }
  es = hostdb::insertRecord(this, record, 0, hostdb::kAtEnd, &recordId);
  if (es != Acad::eOk) return es;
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
  iterator = new AcDbSymbolTableIterator(this, atBeginning, skipDeleted);
  return Acad::eOk;
}
