// Mistakes that break the host's older rules, one a command: an object left open, an
// object made and neither added nor deleted, a read after close, a write after a read
// open, a handed-out object kept, a deleted object touched, a second close, an
// iterator never given back, a result buffer freed the wrong way, commands left
// registered at unload. Each is answered with a violation and the drawing keeps its
// values.
#include <cstdlib>

#include "accmd.h"
#include "adsdef.h"
#include "acutads.h"
#include "dbapserv.h"
#include "dbdatabase.h"
#include "dbents.h"
#include "dbmain.h"
#include "dbsymtb.h"
#include "rxregsvc.h"

namespace {

const char* const kGroup = "MISUSE_RULES";

AcDbDatabase* drawing() { return acdbHostApplicationServices()->workingDatabase(); }

// A line appended to model space; its id, or a null id when that fails.
AcDbObjectId addLine() {
  AcDbBlockTable* table = nullptr;
  AcDbObjectId id;
  if (drawing()->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return id;
  AcDbBlockTableRecord* space = nullptr;
  Acad::ErrorStatus es = table->getAt("*Model_Space", space, AcDb::kForWrite);
  table->close();
  if (es != Acad::eOk) return id;
  AcDbLine* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
  if (space->appendAcDbEntity(id, line) == Acad::eOk)
    line->close();
  else
    delete line;
  space->close();
  return id;
}

void leftOpenCommand() {
  AcDbObjectId id = addLine();
  AcDbLine* line = nullptr;
  if (acdbOpenObject(line, id, AcDb::kForRead) == Acad::eOk)
    acutPrintf("\nMURLEFTOPEN: the line stays open");
}

void neverAddedCommand() {
  new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 2, 0));
  acutPrintf("\nMURNEVERADDED: a line neither added nor deleted");
}

void readAfterCloseCommand() {
  AcDbObjectId id = addLine();
  AcDbLine* line = nullptr;
  if (acdbOpenObject(line, id, AcDb::kForRead) != Acad::eOk) return;
  line->close();
  acutPrintf("\ncolour after close: %d", line->colorIndex());
}

void writeAfterReadOpenCommand() {
  AcDbObjectId id = addLine();
  AcDbLine* line = nullptr;
  if (acdbOpenObject(line, id, AcDb::kForRead) != Acad::eOk) return;
  acutPrintf("\nsetColorIndex: %d", static_cast<int>(line->setColorIndex(3)));
  line->close();
}

// The line of a new model-space line, open for write; null when it cannot be had.
AcDbLine* openNewLine() {
  AcDbLine* line = nullptr;
  if (acdbOpenObject(line, addLine(), AcDb::kForWrite) != Acad::eOk) return nullptr;
  return line;
}

void handedOutKeptCommand() {
  AcDbLine* line = openNewLine();
  if (!line) return;
  AcDbLine* replacement = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(3, 3, 0));
  if (line->handOverTo(replacement) == Acad::eOk) {
    replacement->close();
    acutPrintf("\nMURHANDEDOUT: the handed-out line is kept");  // never deleted
  } else {
    delete replacement;
    line->close();
  }
}

void deletedTouchedCommand() {
  AcDbLine* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  delete line;
  acutPrintf("\nsetColorIndex after delete: %d", static_cast<int>(line->setColorIndex(2)));
}

void secondCloseCommand() {
  AcDbLine* line = openNewLine();
  if (!line) return;
  line->close();
  line->close();
}

void iteratorKeptCommand() {
  AcDbBlockTable* table = nullptr;
  if (drawing()->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return;
  AcDbBlockTableIterator* iterator = nullptr;
  table->newIterator(iterator);
  table->close();
  acutPrintf("\nMURITERATOR: the iterator is never deleted");
}

void resbufFreedCommand() {
  struct resbuf* rb = acutNewRb(RTSHORT);
  free(rb);
}

bool g_keepCommands = false;  // MURSTAY: the commands stay registered at unload

void stayCommand() {
  g_keepCommands = true;
  acutPrintf("\nMURSTAY: the commands stay registered at unload");
}

AcEdCommandStack* commandStack() {
  return AcEdCommandStack::cast(acrxSysRegistry()->at("ACAD_REGISTERED_COMMANDS"));
}

}  // namespace

extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  AcEdCommandStack* stack = commandStack();
  if (!stack) return AcRx::kRetOK;
  if (msg == AcRx::kInitAppMsg) {
    acrxUnlockApplication(appId);
    stack->addCommand(kGroup, "MURLEFTOPEN", "MURLEFTOPEN", 0, leftOpenCommand);
    stack->addCommand(kGroup, "MURNEVERADDED", "MURNEVERADDED", 0, neverAddedCommand);
    stack->addCommand(kGroup, "MURREADAFTERCLOSE", "MURREADAFTERCLOSE", 0, readAfterCloseCommand);
    stack->addCommand(kGroup, "MURWRITEREADOPEN", "MURWRITEREADOPEN", 0,
                      writeAfterReadOpenCommand);
    stack->addCommand(kGroup, "MURHANDEDOUT", "MURHANDEDOUT", 0, handedOutKeptCommand);
    stack->addCommand(kGroup, "MURDELETED", "MURDELETED", 0, deletedTouchedCommand);
    stack->addCommand(kGroup, "MURSECONDCLOSE", "MURSECONDCLOSE", 0, secondCloseCommand);
    stack->addCommand(kGroup, "MURITERATOR", "MURITERATOR", 0, iteratorKeptCommand);
    stack->addCommand(kGroup, "MURRESBUFFREE", "MURRESBUFFREE", 0, resbufFreedCommand);
    stack->addCommand(kGroup, "MURSTAY", "MURSTAY", 0, stayCommand);
  } else if (msg == AcRx::kUnloadAppMsg && !g_keepCommands) {
    stack->removeGroup(kGroup);
  }
  return AcRx::kRetOK;
}
