// The block table: block table records by name.
#include <new>

#include "acdb15/fault_hooks.h"
#include "acdb15/open_rules.h"
#include "acrx15/deleted_objects.h"
#include "dbsymtb.h"

// Gives the general symbol table an interface typed for blocks. Lookups and iterator reads go
// through the base class and then narrow the record they get, while both forms of add pass
// straight on.
AcDbBlockTable::AcDbBlockTable() = default;

// If the base lookup fails, record is left untouched. If the record found is of another class,
// record becomes null and the status is eNotThatKindOfClass.
Acad::ErrorStatus AcDbBlockTable::getAt(const char* name, AcDbBlockTableRecord*& record,
                                        AcDb::OpenMode mode, bool openErasedRecord) const {
  hostdb::checkRead(this, "getAt");
  AcDbSymbolTableRecord* r = nullptr;
  Acad::ErrorStatus es = AcDbSymbolTable::getAt(name, r, mode, openErasedRecord);
  if (es != Acad::eOk) return es;
  record = hostdb::castOrClose<AcDbBlockTableRecord>(r);
  return record ? Acad::eOk : Acad::eNotThatKindOfClass;
}

Acad::ErrorStatus AcDbBlockTable::add(AcDbObjectId& recordId, AcDbBlockTableRecord* record) {
  return AcDbSymbolTable::add(recordId, record);
}

Acad::ErrorStatus AcDbBlockTable::add(AcDbBlockTableRecord* record) {
  return AcDbSymbolTable::add(record);
}

Acad::ErrorStatus AcDbBlockTable::newIterator(AcDbBlockTableIterator*& iterator, bool atBeginning,
                                              bool skipDeleted) const {
  hostdb::checkRead(this, "newIterator");
  Acad::ErrorStatus es;
  // Comes before the allocation, so a failing call leaves iterator unset and nothing to delete.
  if (hostdb::statusFault("newIterator", this, &es)) return es;
  iterator = new AcDbBlockTableIterator(this, atBeginning, skipDeleted);
  return Acad::eOk;
}

// Runs after the destructor. The memory is handed to keepDeleted and an empty iterator is built in
// it, so a late call through the old pointer meets a constructed object.
void AcDbBlockTableIterator::operator delete(void* p) {
  if (!p) return;
  hoststrict::keepDeleted(p);
  ::new (p) AcDbBlockTableIterator();
}

// Narrows as AcDbBlockTable::getAt does, with the same two failure cases.
Acad::ErrorStatus AcDbBlockTableIterator::getRecord(AcDbBlockTableRecord*& record,
                                                    AcDb::OpenMode mode,
                                                    bool openErasedRecord) const {
  AcDbSymbolTableRecord* r = nullptr;
  Acad::ErrorStatus es = AcDbSymbolTableIterator::getRecord(r, mode, openErasedRecord);
  if (es != Acad::eOk) return es;
  record = hostdb::castOrClose<AcDbBlockTableRecord>(r);
  return record ? Acad::eOk : Acad::eNotThatKindOfClass;
}
