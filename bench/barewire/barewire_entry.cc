// Entry of the floor module: registers "BAREWIRE" and "BARESTATS" at load,
// removes them at unload.
#include "bare_wire.h"
#include "common/floor_module.h"

namespace {

// Both commands are added under this one group, so the single removeGroup at unload takes them
// both away.
const char* const kGroup = "BAREWIRE_BENCH";

using benchfloor::commandStack;

}  // namespace

// The host finds this function by its unmangled, exported name and calls it with a message; those
// not handled here are simply answered with kRetOK.
extern "C" __attribute__((visibility("default"))) AcRx::AppRetCode acrxEntryPoint(
    AcRx::AppMsgCode msg, void* appId) {
  if (msg == AcRx::kInitAppMsg) {
    acrxUnlockApplication(appId);
    acrxRegisterAppMDIAware(appId);
    // Without a command stack the module still loads, but neither command exists.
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
