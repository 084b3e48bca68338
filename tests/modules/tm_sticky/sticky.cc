// A module that does not allow the host to unload it: it never calls
// acrxUnlockApplication.
#include "accmd.h"
#include "acutads.h"
#include "rxregsvc.h"

namespace {

void stickyCommand() { acutPrintf("\nStill here."); }

AcEdCommandStack* commandStack() {
  return AcEdCommandStack::cast(acrxSysRegistry()->at("ACAD_REGISTERED_COMMANDS"));
}

}  // namespace

extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  if (msg == AcRx::kInitAppMsg) {
    if (AcEdCommandStack* stack = commandStack())
      stack->addCommand("TM_STICKY", "TMSTICKY", "TMSTICKY", 0, stickyCommand);
  } else if (msg == AcRx::kUnloadAppMsg) {
    if (AcEdCommandStack* stack = commandStack()) stack->removeGroup("TM_STICKY");
    acutPrintf("\ntm_sticky unloaded");
  }
  return AcRx::kRetOK;
}
