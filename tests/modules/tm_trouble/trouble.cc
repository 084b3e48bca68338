// A module whose command ends the host the hard ways, chosen by the drawing's own
// system variable TMTROUBLE: 1 crashes it (SIGABRT), 2 makes it hang. Any other
// value, or none, does nothing. For tests of programs that run the host.
#include <unistd.h>
#include <cstdlib>

#include "accmd.h"
#include "acedads.h"
#include "acutads.h"
#include "rxregsvc.h"

namespace {

const char* const kGroup = "TM_TROUBLE";

void troubleCommand() {
  resbuf value;
  value.rbnext = nullptr;
  value.restype = 0;
  value.resval.rint = 0;
  if (acedGetVar("TMTROUBLE", &value) != RTNORM || value.restype != RTSHORT) return;
  if (value.resval.rint == 1) std::abort();
  if (value.resval.rint == 2)
    for (;;) pause();
}

AcEdCommandStack* commandStack() {
  return AcEdCommandStack::cast(acrxSysRegistry()->at("ACAD_REGISTERED_COMMANDS"));
}

}  // namespace

extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  if (msg == AcRx::kInitAppMsg) {
    acrxUnlockApplication(appId);
    if (AcEdCommandStack* stack = commandStack())
      stack->addCommand(kGroup, "TMTROUBLE", "TMTROUBLE", 0, troubleCommand);
  } else if (msg == AcRx::kUnloadAppMsg) {
    if (AcEdCommandStack* stack = commandStack()) stack->removeGroup(kGroup);
  }
  return AcRx::kRetOK;
}
