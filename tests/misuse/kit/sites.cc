// Mistakes whose violation is found only when the command returns, one a command: an
// object left open, an object made and neither added nor deleted, a copy of a name
// never given back. Each is made in a function of its own, so that the place the
// host shows under --stop-at-violation ("opened at", "made at", "handed out at") is
// that function and not the command's end.
#include "accmd.h"
#include "acutads.h"
#include "dbapserv.h"
#include "dbdatabase.h"
#include "dbents.h"
#include "dbmain.h"
#include "dbsymtb.h"
#include "rxregsvc.h"

namespace {

const char* const kGroup = "MISUSE_KIT";

AcDbDatabase* drawing() { return acdbHostApplicationServices()->workingDatabase(); }

// The layer table, opened for read and never closed.
__attribute__((noinline)) void openLayerTableAndForget() {
  AcDbLayerTable* table = nullptr;
  if (drawing()->getLayerTable(table, AcDb::kForRead) == Acad::eOk)
    acutPrintf("\nMUSITEOPEN: the layer table stays open");
}

// A line made and neither added to the drawing nor deleted.
__attribute__((noinline)) void makeLineAndForget() {
  new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 2, 0));
  acutPrintf("\nMUSITENEW: a line neither added nor deleted");
}

// A copy of layer 0's name, never given back with free.
__attribute__((noinline)) void copyNameAndForget() {
  AcDbLayerTable* table = nullptr;
  if (drawing()->getLayerTable(table, AcDb::kForRead) != Acad::eOk) return;
  AcDbSymbolTableRecord* layer = nullptr;
  if (table->getAt("0", layer, AcDb::kForRead) == Acad::eOk) {
    char* name = nullptr;
    layer->getName(name);
    acutPrintf("\nMUSITECOPY: a copy of \"%s\" kept", name);
    layer->close();
  }
  table->close();
}

void siteOpenCommand() { openLayerTableAndForget(); }
void siteNewCommand() { makeLineAndForget(); }
void siteCopyCommand() { copyNameAndForget(); }

AcEdCommandStack* commandStack() {
  return AcEdCommandStack::cast(acrxSysRegistry()->at("ACAD_REGISTERED_COMMANDS"));
}

}  // namespace

extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  AcEdCommandStack* stack = commandStack();
  if (!stack) return AcRx::kRetOK;
  if (msg == AcRx::kInitAppMsg) {
    acrxUnlockApplication(appId);
    stack->addCommand(kGroup, "MUSITEOPEN", "MUSITEOPEN", 0, siteOpenCommand);
    stack->addCommand(kGroup, "MUSITENEW", "MUSITENEW", 0, siteNewCommand);
    stack->addCommand(kGroup, "MUSITECOPY", "MUSITECOPY", 0, siteCopyCommand);
  } else if (msg == AcRx::kUnloadAppMsg) {
    stack->removeGroup(kGroup);
  }
  return AcRx::kRetOK;
}
