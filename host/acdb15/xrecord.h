// Xrecords: an object holding a list of group-coded values. Stand-in only.
#pragma once
#include "acdb15/xdata.h"
#include "dbmain.h"

class AcDbXrecord : public AcDbObject {
 public:
  AcDbXrecord();
  static AcRxClass* desc();
  static AcDbXrecord* cast(const AcRxObject* p);
  AcRxClass* isA() const override;
  ~AcDbXrecord() override;

  const hostdb::XData& data() const { return mData; }

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

 private:
  hostdb::XData mData;
};
