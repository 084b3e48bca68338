// The module's entry point: registers the classes and the "UTILS" commands at
// initialisation and removes them at unload.
#include "accmd.h"
#include "application_data.h"
#include "cleaned_proxy.h"
#include "commands.h"
#include "rxregsvc.h"

namespace {

static_assert(ACRX_CMD::kModal == 0, "a modal command has flags 0");

AcEdCommandStack* commandStack() {
  AcRxDictionary* registry = acrxSysRegistry();
  return registry ? AcEdCommandStack::cast(registry->at("ACAD_REGISTERED_COMMANDS")) : nullptr;
}

// When the command stack cannot be reached, the command is left out without an error and loading
// goes on.
void addUtilsCommand(const char* globalName, const char* localName, AcRxFunctionPtr function) {
  if (AcEdCommandStack* stack = commandStack())
    stack->addCommand("UTILS", globalName, localName, ACRX_CMD::kModal, function, nullptr, -1,
                      nullptr, nullptr);
}

void initApplication(void* appId) {
  // Without this call the host keeps the module locked in memory and refuses to unload it.
  acrxUnlockApplication(appId);
  acrxRegisterAppMDIAware(appId);
  // Both classes have to be registered before acrxBuildClassHierarchy, which links them into the
  // runtime class tree that casts and isKindOf tests depend on.
  ApplicationData::rxInit();
  TzCleanedProxy::rxInit();
  acrxBuildClassHierarchy();
  addUtilsCommand("CLEAN", "CLEANPROXIES", cleanAllCommand);
  addUtilsCommand("CLEANNAME", "CLEANPROXIESNAME", cleanByNameCommand);
}

void unloadApplication() {
  // Removing the group first takes both commands away, so that neither can call into this module
  // after its classes are gone.
  if (AcEdCommandStack* stack = commandStack()) stack->removeGroup("UTILS");
  ApplicationData::rxUninit();
  TzCleanedProxy::rxUninit();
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
