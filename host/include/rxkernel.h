// The kernel service, found in the system registry under "ServiceDictionary" /
// "KernelServices"; it makes runtime dictionaries.
#pragma once
#include "rxdict.h"

class AcRxKernel : public AcRxObject {
 public:
  static AcRxClass* desc();
  static AcRxKernel* cast(const AcRxObject* p);
  AcRxClass* isA() const override;

  // A new, empty dictionary that the caller owns and deletes. sorted: entry ids
  // follow the keys' byte order (else the order in which keys were first put);
  // ignoreCase: keys compare without case. It never deletes the objects in it.
  virtual AcRxDictionary* newAcRxDictionary(bool sorted = false, bool ignoreCase = false) = 0;

 protected:
  AcRxKernel();
};
