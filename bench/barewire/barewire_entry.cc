// Entry of the floor module: registers "BAREWIRE" and "BARESTATS" at load,
// removes them at unload.
#include "accmd.h"
#include "bare_wire.h"
#include "rxregsvc.h"

namespace {

const char* const kGroup = "BAREWIRE_BENCH";

AcEdCommandStack* commandStack() {
  AcRxDictionary* registry = acrxSysRegistry();
  if (!registry) return nullptr;
  AcRxObject* obj = registry->at("ACAD_REGISTERED_COMMANDS");
  if (!obj || !obj->isKindOf(AcEdCommandStack::desc())) return nullptr;
  return static_cast<AcEdCommandStack*>(obj);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) AcRx::AppRetCode acrxEntryPoint(
    AcRx::AppMsgCode msg, void* appId) {
  if (msg == AcRx::kInitAppMsg) {
    acrxUnlockApplication(appId);
    acrxRegisterAppMDIAware(appId);
    if (AcEdCommandStack* stack = commandStack()) {
      stack->addCommand(kGroup, "BAREWIRE", "BAREWIRE", ACRX_CMD::kModal,
                        &barewire::bareWireCommand);
      stack->addCommand(kGroup, "BARESTATS", "BARESTATS", ACRX_CMD::kModal,
                        &barewire::bareStatsCommand);
    }
  } else if (msg == AcRx::kUnloadAppMsg) {
    if (AcEdCommandStack* stack = commandStack()) stack->removeGroup(kGroup);
  }
  return AcRx::kRetOK;
}
