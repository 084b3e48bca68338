// Opening drawing objects by id.
#include "acdb15/open_rules.h"
#include "dbmain.h"

// Both functions hand openObject their own name as the fault operation, and the entity version
// checks the class only after the open has succeeded.
Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& pObj, AcDbObjectId id, AcDb::OpenMode mode,
                                     bool openErased) {
  return hostdb::openObject(pObj, id, mode, openErased, "acdbOpenAcDbObject");
}

Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& pEnt, AcDbObjectId id, AcDb::OpenMode mode,
                                     bool openErased) {
  AcDbObject* o = nullptr;
  Acad::ErrorStatus es = hostdb::openObject(o, id, mode, openErased, "acdbOpenAcDbEntity");
  if (es != Acad::eOk) return es;
  AcDbEntity* e = hostdb::castOrClose<AcDbEntity>(o);
  // castOrClose has already closed the object, and pEnt keeps its old value.
  if (!e) return Acad::eNotAnEntity;
  pEnt = e;
  return Acad::eOk;
}
