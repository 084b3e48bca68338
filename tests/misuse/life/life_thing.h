// The class of misuse_life: an object with one number, filed in the named objects
// dictionary. Mode 7 makes its reading throw, mode 9 its writing: a class whose
// filer functions let an exception out.
#pragma once
#include "dbmain.h"

class MuLifeThing : public AcDbObject {
 public:
  static AcRxClass* gpDesc;
  static AcRxObject* make();
  AcRxClass* isA() const override { return gpDesc; }
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Adesk::Int32 mode = 0;
};

// Files a new thing of that mode under KEY in the named objects dictionary of the
// working drawing; false when it cannot.
bool fileThing(const char* key, Adesk::Int32 mode);
