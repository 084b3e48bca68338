// The handout area's module: its commands, and what they share.
#include "handout_common.h"
#include "dbmain.h"
#include "rxkernel.h"
#include "rxregsvc.h"

namespace handout {
namespace {

// Connects the area's commands to the host: the entry point finds the command stack and passes it
// to the functions that register commands through add. This one group name is used both there and
// at unload, so a single removeGroup takes out whatever add registered.
const char* const kGroup = "MISUSE_HANDOUT";

}  // namespace

AcEdCommandStack* commandStack() {
  return AcEdCommandStack::cast(acrxSysRegistry()->at("ACAD_REGISTERED_COMMANDS"));
}

AcDbDatabase* drawing() { return acdbHostApplicationServices()->workingDatabase(); }

AcDbLayerTableRecord* openLayerZero() {
  AcDbLayerTable* table = nullptr;
  if (drawing()->getLayerTable(table, AcDb::kForRead) != Acad::eOk) return nullptr;
  AcDbObjectId id;
  Acad::ErrorStatus es = table->getAt("0", id);
  // Only the id is needed from here on, so the table is closed before either outcome of getAt is
  // handled.
  table->close();
  AcDbLayerTableRecord* layer = nullptr;
  if (es != Acad::eOk || acdbOpenObject(layer, id, AcDb::kForRead) != Acad::eOk) return nullptr;
  return layer;
}

AcRxDictionary* newRuntimeDictionary() {
  AcRxDictionary* services = AcRxDictionary::cast(acrxSysRegistry()->at("ServiceDictionary"));
  // Each lookup depends on the one before, and a missing service gives null instead of a call
  // through a null pointer.
  AcRxKernel* kernel = services ? AcRxKernel::cast(services->at("KernelServices")) : nullptr;
  return kernel ? kernel->newAcRxDictionary() : nullptr;
}

void add(AcEdCommandStack* stack, const char* name, AcRxFunctionPtr function) {
  stack->addCommand(kGroup, name, name, 0, function);
}

}  // namespace handout

extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  AcEdCommandStack* stack = handout::commandStack();
  if (!stack) return AcRx::kRetOK;
  if (msg == AcRx::kInitAppMsg) {
    acrxUnlockApplication(appId);
    handout::addTextCommands(stack);
    handout::addDeleteCommands(stack);
    // The class is registered before the commands that make its objects, and at unload the
    // commands go first, so none can run without its class.
    handout::addKeeperClass();
    handout::addKeeperCommands(stack);
  } else if (msg == AcRx::kUnloadAppMsg) {
    stack->removeGroup(handout::kGroup);
    handout::removeKeeperClass();
  }
  return AcRx::kRetOK;
}
