// The census value of one application: how many of its proxies a clean run met.
#pragma once
#include "rxobject.h"

class ApplicationData : public AcRxObject {
 public:
  // The descriptor, looked up in the "ClassDictionary" while not yet known.
  static AcRxClass* desc();
  // Registers the class unless its descriptor is already known.
  static void rxInit();
  // Deletes the class and forgets its descriptor, so that a later load registers afresh.
  static void rxUninit();

  ApplicationData() = default;
  ~ApplicationData() override;
  AcRxClass* isA() const override;

  Adesk::Int32 objectCount = 0;  // proxy objects found in the named dictionaries
  Adesk::Int32 entityCount = 0;  // proxy entities met by the entity pass

 private:
  static AcRxClass* gpDesc;
};
