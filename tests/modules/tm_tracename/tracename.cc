// A module that takes the command name TRACELIFT in a group of its own, so that a
// module loaded after it meets a name already held.
#include "accmd.h"
#include "acutads.h"
#include "rxregsvc.h"

namespace {

void tracenameCommand() { acutPrintf("\ntm_tracename's TRACELIFT ran."); }

AcEdCommandStack* commandStack() {
  return AcEdCommandStack::cast(acrxSysRegistry()->at("ACAD_REGISTERED_COMMANDS"));
}

}  // namespace

extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  if (msg == AcRx::kInitAppMsg) {
    acrxUnlockApplication(appId);
    if (AcEdCommandStack* stack = commandStack())
      stack->addCommand("TM_TRACENAME", "TRACELIFT", "TRACELIFT", 0, tracenameCommand);
    acutPrintf("\ntm_tracename loaded");
  } else if (msg == AcRx::kUnloadAppMsg) {
    if (AcEdCommandStack* stack = commandStack()) stack->removeGroup("TM_TRACENAME");
    acutPrintf("\ntm_tracename unloaded");
  }
  return AcRx::kRetOK;
}
