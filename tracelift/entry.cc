// The module's entry point: registers "TRACELIFT" at initialisation and removes
// its group at unload.
#include "acutads.h"
#include "command_stack.h"
#include "rxregsvc.h"
#include "tracelift_command.h"

namespace {

// The command may take the selection made before it started: flag 2.
static_assert(ACRX_CMD::kUsePickSet == 2, "the pick-first command flag is 2");

void initApplication(void* appId) {
  acrxUnlockApplication(appId);
  if (AcEdCommandStack* stack = findCommandStack())
    stack->addCommand("QVT_COMMANDS", "TRACELIFT", "TRACELIFT", ACRX_CMD::kUsePickSet,
                      traceliftCommand, nullptr, -1, nullptr, nullptr);
  acutPrintf("\nFramecast application loaded.\n");
}

void unloadApplication() {
  if (AcEdCommandStack* stack = findCommandStack()) stack->removeGroup("QVT_COMMANDS");
}

}  // namespace

extern "C" __attribute__((visibility("default"))) AcRx::AppRetCode acrxEntryPoint(
    AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      initApplication(appId);
      break;
    case AcRx::kUnloadAppMsg:
      unloadApplication();
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
