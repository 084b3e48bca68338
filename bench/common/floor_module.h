// What the floor modules share: the host's command stack and a guard that
// closes an open object.
#pragma once
#include "accmd.h"
#include "dbmain.h"
#include "rxregsvc.h"

namespace benchfloor {

// The registry's command stack, or null when it has none.
inline AcEdCommandStack* commandStack() {
  AcRxDictionary* registry = acrxSysRegistry();
  if (!registry) return nullptr;
  AcRxObject* obj = registry->at("ACAD_REGISTERED_COMMANDS");
  if (!obj || !obj->isKindOf(AcEdCommandStack::desc())) return nullptr;
  return static_cast<AcEdCommandStack*>(obj);
}

// Closes an open object when the scope ends.
class CloseOnExit {
 public:
  explicit CloseOnExit(AcDbObject* obj) : mObj(obj) {}
  ~CloseOnExit() {
    if (mObj) mObj->close();
  }
  CloseOnExit(const CloseOnExit&) = delete;
  CloseOnExit& operator=(const CloseOnExit&) = delete;

 private:
  AcDbObject* mObj;
};

}  // namespace benchfloor
