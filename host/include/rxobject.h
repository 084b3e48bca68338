/// \file
/// The root of every runtime class of the host.
#pragma once
#include "acadstrc.h"
#include "adesk.h"
#include "rxdefs.h"

class AcRxClass;

/// The root of every runtime class of the host: its runtime class (isA) and the
/// class tests built on it.
class AcRxObject {
 public:
  /// Destroys the object.
  virtual ~AcRxObject();
  /// The runtime class of AcRxObject.
  static AcRxClass* desc();
  /// p itself: every runtime object is an AcRxObject.
  static AcRxObject* cast(const AcRxObject* p) { return const_cast<AcRxObject*>(p); }

  /// The object's runtime class.
  virtual AcRxClass* isA() const;
  /// True when the object's class is aClass or derives from it (false for null).
  bool isKindOf(const AcRxClass* aClass) const;

  /// A copy of the object; null for the host's classes, which are not copied so.
  virtual AcRxObject* clone() const;
  /// Copies other into this object; eNotApplicable for the host's classes.
  virtual Acad::ErrorStatus copyFrom(const AcRxObject* other);
  /// True when other is this very object.
  virtual bool isEqualTo(const AcRxObject* other) const;
  /// kNotOrderable: the host's objects have no order.
  virtual AcRx::Ordering comparedTo(const AcRxObject* other) const;

 protected:
  /// A new runtime object.
  AcRxObject();
};
