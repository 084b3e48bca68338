// The block table: block table records by name.
#include "acdb15/fault_hooks.h"
#include "dbsymtb.h"

AcDbBlockTable::AcDbBlockTable() = default;

Acad::ErrorStatus AcDbBlockTable::getAt(const char* name, AcDbBlockTableRecord*& record,
                                        AcDb::OpenMode mode, bool openErasedRecord) const {
  AcDbSymbolTableRecord* r = nullptr;
  Acad::ErrorStatus es = AcDbSymbolTable::getAt(name, r, mode, openErasedRecord);
  if (es != Acad::eOk) return es;
  record = AcDbBlockTableRecord::cast(r);
  if (!record) {
    r->close();
    return Acad::eNotThatKindOfClass;
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTable::add(AcDbObjectId& recordId, AcDbBlockTableRecord* record) {
  return AcDbSymbolTable::add(recordId, record);
}

Acad::ErrorStatus AcDbBlockTable::add(AcDbBlockTableRecord* record) {
  AcDbObjectId id;
  return AcDbSymbolTable::add(id, record);
}

Acad::ErrorStatus AcDbBlockTable::newIterator(AcDbBlockTableIterator*& iterator, bool atBeginning,
                                              bool skipDeleted) const {
  Acad::ErrorStatus es;
  if (hostdb::statusFault("newIterator", this, &es)) return es;
  iterator = new AcDbBlockTableIterator(this, atBeginning, skipDeleted);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableIterator::getRecord(AcDbBlockTableRecord*& record,
                                                    AcDb::OpenMode mode,
                                                    bool openErasedRecord) const {
  AcDbSymbolTableRecord* r = nullptr;
  Acad::ErrorStatus es = AcDbSymbolTableIterator::getRecord(r, mode, openErasedRecord);
  if (es != Acad::eOk) return es;
  record = AcDbBlockTableRecord::cast(r);
  if (!record) {
    r->close();
    return Acad::eNotThatKindOfClass;
  }
  return Acad::eOk;
}
