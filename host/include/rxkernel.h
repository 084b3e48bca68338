/// \file
/// The kernel service, which makes runtime dictionaries.
#pragma once
#include "rxdict.h"

/// The kernel service, found in the system registry under "ServiceDictionary" /
/// "KernelServices"; it makes runtime dictionaries.
class AcRxKernel : public AcRxObject {
 public:
  /// The runtime class of AcRxKernel.
  static AcRxClass* desc();
  /// p as an AcRxKernel, or null when it is none.
  static AcRxKernel* cast(const AcRxObject* p);
  /// The runtime class of AcRxKernel.
  AcRxClass* isA() const override;

  /// A new, empty dictionary that the caller owns and deletes before the command
  /// returns. sorted: entry ids follow the keys' byte order (else the order in
  /// which keys were first put); ignoreCase: keys compare without case. It never
  /// deletes the objects in it.
  /// \return the dictionary; null when a fault gives none.
  /// \handout
  /// \faultable{newAcRxDictionary}
  virtual AcRxDictionary* newAcRxDictionary(bool sorted = false, bool ignoreCase = false) = 0;

 protected:
  /// Made by the host only.
  AcRxKernel();
};
