/*
 * Looks up the command stack's class descriptor by name, then accepts the registered entry only if
 * it is of that class, so the downcast rests on a run-time check.
 */
#include "command_stack.h"

#include "rxclass.h"
#include "rxdict.h"
#include "rxregsvc.h"

namespace {

// Found once, never cleared while the module is loaded.
AcRxClass* gCommandStackClass = nullptr;

AcRxClass* commandStackClass(AcRxDictionary* registry) {
  if (gCommandStackClass) return gCommandStackClass;
  AcRxObject* entry = registry->at("ClassDictionary");
  if (!entry || !entry->isKindOf(AcRxDictionary::desc())) return nullptr;
  AcRxObject* found = static_cast<AcRxDictionary*>(entry)->at("AcEdCommandStack");
  // Only a descriptor that was found is cached, so a failed lookup is tried again on the next
  // call.
  if (found && found->isKindOf(AcRxClass::desc())) gCommandStackClass = static_cast<AcRxClass*>(found);
  return gCommandStackClass;
}

}  // namespace

AcEdCommandStack* findCommandStack() {
  AcRxDictionary* registry = acrxSysRegistry();
  if (!registry) return nullptr;
  AcRxClass* stackClass = commandStackClass(registry);
  if (!stackClass) return nullptr;
  AcRxObject* entry = registry->at("ACAD_REGISTERED_COMMANDS");
  if (!entry || !entry->isKindOf(stackClass)) return nullptr;
  return static_cast<AcEdCommandStack*>(entry);
}
