// A module whose one failure path is broken on purpose: when the layer is not found,
// SHOWLAYER returns with the layer table still open. Its case passes; the sweep of
// cadhost-test --sweep must find the fault that takes that path. CLOSELAYERS ends the
// run with acrx_abort when the layer table does not close, which a case's sweep.json
// allows by its message.
#include "acadstrc.h"
#include "accmd.h"
#include "acutads.h"
#include "dbapserv.h"
#include "dbsymtb.h"
#include "rxregsvc.h"

namespace {

void showLayerCommand() {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbLayerTable* table = nullptr;
  if (db->getLayerTable(table, AcDb::kForRead) != Acad::eOk) return;
  AcDbObjectId id;
  if (table->getAt("Walls", id) != Acad::eOk) return;  // the table is left open
  table->close();
  acutPrintf("\nWalls is there.");
}

void closeLayersCommand() {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbLayerTable* table = nullptr;
  if (db->getLayerTable(table, AcDb::kForRead) != Acad::eOk) return;
  Acad::ErrorStatus es = table->close();
  if (es != Acad::eOk)
    acrx_abort("\nbrokenpath: the layer table does not close. Error: %s", acadErrorStatusText(es));
  acutPrintf("\nThe layer table closed.");
}

AcEdCommandStack* commandStack() {
  return AcEdCommandStack::cast(acrxSysRegistry()->at("ACAD_REGISTERED_COMMANDS"));
}

}  // namespace

extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  if (msg == AcRx::kInitAppMsg) {
    acrxUnlockApplication(appId);
    acrxRegisterAppMDIAware(appId);
    commandStack()->addCommand("BROKENPATH_CMDS", "SHOWLAYER", "SHOWLAYER", ACRX_CMD::kModal,
                               showLayerCommand);
    commandStack()->addCommand("BROKENPATH_CMDS", "CLOSELAYERS", "CLOSELAYERS",
                               ACRX_CMD::kModal, closeLayersCommand);
  } else if (msg == AcRx::kUnloadAppMsg) {
    commandStack()->removeGroup("BROKENPATH_CMDS");
  }
  return AcRx::kRetOK;
}
