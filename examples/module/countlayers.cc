// countlayers: a module of one's own, written against cadhost's interface headers.
// COUNTLAYERS lists the drawing's layers; LOCKLAYER asks for a layer's name and
// locks it.
#include <cstring>

#include "accmd.h"
#include "acedads.h"
#include "acutads.h"
#include "dbapserv.h"
#include "dbsymtb.h"
#include "rxregsvc.h"

namespace {

AcDbDatabase* drawing() {
  AcDbHostApplicationServices* services = acdbHostApplicationServices();
  return services ? services->workingDatabase() : nullptr;
}

// Once the table is open, each way out closes it. A layer that cannot be opened is skipped and
// left out of both counts.
void countLayersCommand() {
  AcDbDatabase* db = drawing();
  AcDbLayerTable* table = nullptr;
  if (!db || db->getLayerTable(table, AcDb::kForRead) != Acad::eOk) {
    acutPrintf("\nCannot read the layer table.");
    return;
  }
  AcDbSymbolTableIterator* it = nullptr;
  if (table->newIterator(it) != Acad::eOk) {
    table->close();
    acutPrintf("\nCannot read the layer table.");
    return;
  }
  int count = 0, locked = 0;
  for (; !it->done(); it->step()) {
    AcDbSymbolTableRecord* record = nullptr;
    if (it->getRecord(record, AcDb::kForRead) != Acad::eOk) continue;
    const char* name = nullptr;
    record->getName(name);
    bool isLocked = AcDbLayerTableRecord::cast(record)->isLocked();
    acutPrintf("\n  %s%s", name, isLocked ? " (locked)" : "");
    ++count;
    if (isLocked) ++locked;
    record->close();
  }
  // The caller owns the iterator from newIterator, so it is deleted here, while the table it walks
  // is still open.
  delete it;
  table->close();
  acutPrintf("\n%d layer%s, %d locked.", count, count == 1 ? "" : "s", locked);
}

void lockLayerCommand() {
  char name[133];
  // The 1 lets the answer contain blanks, so a layer called "My Layer" can be typed. A cancelled
  // prompt ends the command before anything is opened.
  if (acedGetString(1, "\nLayer to lock: ", name) != RTNORM) return;
  AcDbDatabase* db = drawing();
  AcDbLayerTable* table = nullptr;
  if (!db || db->getLayerTable(table, AcDb::kForRead) != Acad::eOk) {
    acutPrintf("\nCannot read the layer table.");
    return;
  }
  AcDbSymbolTableRecord* record = nullptr;
  // The record is opened for write because setIsLocked changes it. The table can be closed before
  // the status is looked at: the record stays open on its own, and one close serves success and
  // failure.
  Acad::ErrorStatus es = table->getAt(name, record, AcDb::kForWrite);
  table->close();
  if (es != Acad::eOk) {
    acutPrintf("\nNo layer \"%s\".", name);
    return;
  }
  AcDbLayerTableRecord* layer = AcDbLayerTableRecord::cast(record);
  if (layer->isLocked()) {
    acutPrintf("\nLayer \"%s\" is locked already.", name);
  } else if (layer->setIsLocked(true) == Acad::eOk) {
    acutPrintf("\nLayer \"%s\" locked.", name);
  } else {
    acutPrintf("\nCannot lock layer \"%s\".", name);
  }
  // Reached from all three branches, so the record opened for write is closed whether or not it
  // was changed.
  layer->close();
}

// Null when there is no registry; both callers test the result before using it.
AcEdCommandStack* commandStack() {
  AcRxDictionary* registry = acrxSysRegistry();
  return registry ? AcEdCommandStack::cast(registry->at("ACAD_REGISTERED_COMMANDS")) : nullptr;
}

}  // namespace

// The command stack holds pointers to functions in this module, so unloading must remove what
// loading added. Both commands share one group, and removeGroup takes them out together, provided
// the group name is the same in all three calls.
extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  if (msg == AcRx::kInitAppMsg) {
    acrxUnlockApplication(appId);  // the host may unload it
    acrxRegisterAppMDIAware(appId);
    if (AcEdCommandStack* stack = commandStack()) {
      stack->addCommand("COUNTLAYERS_CMDS", "COUNTLAYERS", "COUNTLAYERS", ACRX_CMD::kModal,
                        countLayersCommand);
      stack->addCommand("COUNTLAYERS_CMDS", "LOCKLAYER", "LOCKLAYER", ACRX_CMD::kModal,
                        lockLayerCommand);
    }
  } else if (msg == AcRx::kUnloadAppMsg) {
    if (AcEdCommandStack* stack = commandStack()) stack->removeGroup("COUNTLAYERS_CMDS");
  }
  return AcRx::kRetOK;
}
