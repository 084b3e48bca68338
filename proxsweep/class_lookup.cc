/*
 * Goes from the system registry to its class dictionary to the named entry, giving null at the
 * first step that fails.
 */
#include "class_lookup.h"

#include "rxdict.h"
#include "rxregsvc.h"

AcRxClass* lookUpClass(const char* className) {
  AcRxDictionary* registry = acrxSysRegistry();
  if (!registry) return nullptr;
  AcRxDictionary* classes = AcRxDictionary::cast(registry->at("ClassDictionary"));
  if (!classes) return nullptr;
  AcRxObject* found = classes->at(className);
  // static_cast checks nothing, so the type is tested first.
  if (!found || !found->isKindOf(AcRxClass::desc())) return nullptr;
  return static_cast<AcRxClass*>(found);
}
