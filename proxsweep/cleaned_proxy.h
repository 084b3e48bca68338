// TzCleanedProxy: the module's own object class that takes a proxy object's place.
// It has no data of its own; an erased one stays where the proxy was.
#pragma once
#include "dbmain.h"

class TzCleanedProxy : public AcDbObject {
 public:
  static AcRxClass* desc();
  static void rxInit();
  static void rxUninit();
  // A new object through AcDbObject's allocation; null when that fails.
  static AcRxObject* pseudoConstructor();

  TzCleanedProxy() = default;
  ~TzCleanedProxy() override;
  AcRxClass* isA() const override;
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

 private:
  static AcRxClass* gpDesc;
};
