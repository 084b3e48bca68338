// A careless module, built with the installed kit as an author would build it: the
// host must see its mistakes as it sees those of the project's own modules.
// FREETWICE gives a copy of layer 0's name back twice (the free wrap); QUICKEXIT
// ends the process (the quick_exit wrap).
#include <cstdlib>

#include "accmd.h"
#include "dbapserv.h"
#include "dbsymtb.h"
#include "rxregsvc.h"

namespace {

void freeTwiceCommand() {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbLayerTable* table = nullptr;
  if (!db || db->getLayerTable(table, AcDb::kForRead) != Acad::eOk) return;
  AcDbSymbolTableRecord* record = nullptr;
  Acad::ErrorStatus es = table->getAt("0", record, AcDb::kForRead);
  table->close();
  if (es != Acad::eOk) return;
  char* name = nullptr;
  record->getName(name);
  record->close();
  free(name);
  free(name);
}

void quickExitCommand() { quick_exit(0); }

AcEdCommandStack* commandStack() {
  AcRxDictionary* registry = acrxSysRegistry();
  return registry ? AcEdCommandStack::cast(registry->at("ACAD_REGISTERED_COMMANDS")) : nullptr;
}

}  // namespace

extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  if (msg == AcRx::kInitAppMsg) {
    acrxUnlockApplication(appId);
    acrxRegisterAppMDIAware(appId);
    if (AcEdCommandStack* stack = commandStack()) {
      stack->addCommand("CARELESS_CMDS", "FREETWICE", "FREETWICE", ACRX_CMD::kModal,
                        freeTwiceCommand);
      stack->addCommand("CARELESS_CMDS", "QUICKEXIT", "QUICKEXIT", ACRX_CMD::kModal,
                        quickExitCommand);
    }
  } else if (msg == AcRx::kUnloadAppMsg) {
    if (AcEdCommandStack* stack = commandStack()) stack->removeGroup("CARELESS_CMDS");
  }
  return AcRx::kRetOK;
}
