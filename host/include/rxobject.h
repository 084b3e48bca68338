// The root of every runtime class of the host.
#pragma once
#include "acadstrc.h"
#include "adesk.h"
#include "rxdefs.h"

class AcRxClass;

class AcRxObject {
 public:
  virtual ~AcRxObject();
  static AcRxClass* desc();
  static AcRxObject* cast(const AcRxObject* p) { return const_cast<AcRxObject*>(p); }

  virtual AcRxClass* isA() const;
  // True when the object's class is aClass or derives from it.
  bool isKindOf(const AcRxClass* aClass) const;

  virtual AcRxObject* clone() const;
  virtual Acad::ErrorStatus copyFrom(const AcRxObject* other);
  virtual bool isEqualTo(const AcRxObject* other) const;
  virtual AcRx::Ordering comparedTo(const AcRxObject* other) const;

 protected:
  AcRxObject();
};
