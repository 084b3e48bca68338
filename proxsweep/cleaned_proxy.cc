/*
 * Registers a database object class under one shared descriptor and leaves its filing to
 * AcDbObject, passing on the first error met.
 */
#include "cleaned_proxy.h"

#include "class_lookup.h"
#include "scoped_object.h"

AcRxClass* TzCleanedProxy::gpDesc = nullptr;

AcRxClass* TzCleanedProxy::desc() {
  if (!gpDesc) gpDesc = lookUpClass("TzCleanedProxy");
  return gpDesc;
}

void TzCleanedProxy::rxInit() {
  if (gpDesc) return;
  // The pseudo-constructor is what lets the host create an instance when it reads this class from
  // a drawing.
  gpDesc = newAcRxClass("TzCleanedProxy", "AcDbObject", 23, 6, 0,
                        &TzCleanedProxy::pseudoConstructor, "CLEANPROXY", "UTILS");
}

void TzCleanedProxy::rxUninit() {
  if (AcRxClass* d = desc()) deleteAcRxClass(d);
  gpDesc = nullptr;
}

AcRxObject* TzCleanedProxy::pseudoConstructor() { return newDbObject<TzCleanedProxy>(); }

TzCleanedProxy::~TzCleanedProxy() = default;

AcRxClass* TzCleanedProxy::isA() const { return desc(); }

Acad::ErrorStatus TzCleanedProxy::dwgInFields(AcDbDwgFiler* filer) {
  assertWriteEnabled(true, true);
  // The base class part comes first here and in dwgOutFields; a field added later must keep the
  // same place in both, or reading no longer lines up with what was written.
  Acad::ErrorStatus es = AcDbObject::dwgInFields(filer);
  if (es != Acad::eOk) return es;
  return filer->filerStatus();
}

Acad::ErrorStatus TzCleanedProxy::dwgOutFields(AcDbDwgFiler* filer) const {
  assertReadEnabled();
  Acad::ErrorStatus es = AcDbObject::dwgOutFields(filer);
  if (es != Acad::eOk) return es;
  return filer->filerStatus();
}
