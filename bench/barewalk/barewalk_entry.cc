// Entry of the floor module: registers "BAREWALK" at load, removes it at unload.
#include "bare_walk.h"
#include "common/floor_module.h"

namespace {

// Used both to add the command and to remove the group, so the two calls cannot name different
// groups.
const char* const kGroup = "BAREWALK_BENCH";

using benchfloor::commandStack;

}  // namespace

// Needs C linkage and default visibility, since the host looks this function up by its plain name.
extern "C" __attribute__((visibility("default"))) AcRx::AppRetCode acrxEntryPoint(
    AcRx::AppMsgCode msg, void* appId) {
  if (msg == AcRx::kInitAppMsg) {
    acrxUnlockApplication(appId);
    acrxRegisterAppMDIAware(appId);
    if (AcEdCommandStack* stack = commandStack())
      stack->addCommand(kGroup, "BAREWALK", "BAREWALK", ACRX_CMD::kModal,
                        &barewalk::bareWalkCommand);
  } else if (msg == AcRx::kUnloadAppMsg) {
    if (AcEdCommandStack* stack = commandStack()) stack->removeGroup(kGroup);
  }
  return AcRx::kRetOK;
}
