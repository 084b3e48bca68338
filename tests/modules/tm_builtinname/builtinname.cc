// A module whose commands take the names of the session's own commands (QUIT, and
// HELP as a local name), so that a session shows which one a typed name runs.
#include "accmd.h"
#include "acutads.h"
#include "rxregsvc.h"

namespace {

void quitCommand() { acutPrintf("\ntm_builtinname's QUIT ran."); }
void helpCommand() { acutPrintf("\ntm_builtinname's HELP ran."); }

AcEdCommandStack* commandStack() {
  return AcEdCommandStack::cast(acrxSysRegistry()->at("ACAD_REGISTERED_COMMANDS"));
}

}  // namespace

extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  if (msg == AcRx::kInitAppMsg) {
    acrxUnlockApplication(appId);
    if (AcEdCommandStack* stack = commandStack()) {
      stack->addCommand("TM_BUILTINNAME", "QUIT", "QUIT", 0, quitCommand);
      stack->addCommand("TM_BUILTINNAME", "TMOWNHELP", "HELP", 0, helpCommand);
    }
    acutPrintf("\ntm_builtinname loaded");
  } else if (msg == AcRx::kUnloadAppMsg) {
    if (AcEdCommandStack* stack = commandStack()) stack->removeGroup("TM_BUILTINNAME");
    acutPrintf("\ntm_builtinname unloaded");
  }
  return AcRx::kRetOK;
}
