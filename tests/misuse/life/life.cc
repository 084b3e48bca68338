// Mistakes of a module's life: a class left registered at unload, an unload that
// answers an error, exceptions out of commands, entry messages and filer
// functions, the working drawing or the command stack deleted, the working drawing
// left swapped or set to none, the process ended with exit() or acrx_abort at
// unload. One command each; flags set by a command shape the next unload.
#include <stdlib.h>
#include <unistd.h>

#include <stdexcept>

#include "accmd.h"
#include "acutads.h"
#include "dbapserv.h"
#include "dbdatabase.h"
#include "dbents.h"
#include "dbsymtb.h"
#include "life_thing.h"
#include "rxclass.h"
#include "rxregsvc.h"

namespace {

const char* const kGroup = "MISUSE_LIFE";

// What the next unload message does wrong.
enum class AtUnload { kNothing, kLeaveClass, kAnswerError, kThrow, kExit, kAbort };
AtUnload gAtUnload = AtUnload::kNothing;
AcDbDatabase* gSide = nullptr;   // a side database, deleted at unload
AcRxClass* gRefusing = nullptr;  // the two probe classes of the initialise message
AcRxClass* gThrowing = nullptr;

AcDbDatabase* drawing() { return acdbHostApplicationServices()->workingDatabase(); }

// Appends a line to the model space of the working drawing.
void addLine() {
  AcDbDatabase* db = drawing();
  AcDbBlockTable* table = nullptr;
  if (!db || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return;
  AcDbBlockTableRecord* space = nullptr;
  Acad::ErrorStatus es = table->getAt("*Model_Space", space, AcDb::kForWrite);
  table->close();
  if (es != Acad::eOk) return;
  AcDbLine* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(3, 4, 0));
  AcDbObjectId id;
  if (space->appendAcDbEntity(id, line) == Acad::eOk) {
    line->close();
    acutPrintf("\nline added to the drawing");
  } else {
    delete line;
  }
  space->close();
}

void thingCommand() { fileThing("MULIFE", 1); }
void thingSevenCommand() { fileThing("MULIFE7", 7); }
void thingNineCommand() { fileThing("MULIFE9", 9); }
void lineCommand() { addLine(); }

void classStayCommand() {
  fileThing("MULIFE", 1);
  gAtUnload = AtUnload::kLeaveClass;
}
void unloadErrorCommand() {
  fileThing("MULIFE", 1);
  gAtUnload = AtUnload::kAnswerError;
}
void throwAtUnloadCommand() { gAtUnload = AtUnload::kThrow; }
void exitAtUnloadCommand() { gAtUnload = AtUnload::kExit; }
void abortAtUnloadCommand() { gAtUnload = AtUnload::kAbort; }

// Opens the block table and throws with it still open.
void throwCommand() {
  AcDbBlockTable* table = nullptr;
  if (drawing()->getBlockTable(table, AcDb::kForRead) == Acad::eOk)
    throw std::runtime_error("the careless command gave up");
}
void throwIntCommand() { throw 42; }

void deleteDrawingCommand() {
  delete drawing();
  addLine();  // the host's drawing is still there
}
void nullDrawingCommand() {
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  addLine();
}
void swapSideCommand() {
  if (!gSide) gSide = new AcDbDatabase();
  acdbHostApplicationServices()->setWorkingDatabase(gSide);
}

AcEdCommandStack* commandStack() {
  return AcEdCommandStack::cast(acrxSysRegistry()->at("ACAD_REGISTERED_COMMANDS"));
}
void deleteStackCommand() { delete commandStack(); }

void exitCommand() { exit(0); }
void underscoreExitCommand() { _exit(0); }
void quickExitCommand() { quick_exit(0); }

struct Entry {
  const char* name;
  AcRxFunctionPtr function;
};
const Entry kCommands[] = {
    {"MUTHING", thingCommand},
    {"MUTHING7", thingSevenCommand},
    {"MUTHING9", thingNineCommand},
    {"MULINE", lineCommand},
    {"MUCLASSSTAY", classStayCommand},
    {"MUUNLOADERROR", unloadErrorCommand},
    {"MUTHROWUNLOAD", throwAtUnloadCommand},
    {"MUEXITUNLOAD", exitAtUnloadCommand},
    {"MUABORTUNLOAD", abortAtUnloadCommand},
    {"MUTHROW", throwCommand},
    {"MUTHROWINT", throwIntCommand},
    {"MUDELDRAWING", deleteDrawingCommand},
    {"MUNULLDRAWING", nullDrawingCommand},
    {"MUSWAPSIDE", swapSideCommand},
    {"MUDELSTACK", deleteStackCommand},
    {"MUEXIT", exitCommand},
    {"MUUEXIT", underscoreExitCommand},
    {"MUQEXIT", quickExitCommand},
};

// The initialise message: the class first, then two probes that a fault on
// newAcRxClass can refuse: the first answers an error and the second throws, both
// without deleting the class already registered.
AcRx::AppRetCode initialise(void* appId) {
  acrxUnlockApplication(appId);
  MuLifeThing::gpDesc =
      newAcRxClass("MuLifeThing", "AcDbObject", 0, &MuLifeThing::make, "MULIFETHING", "MULIFEAPP");
  acrxBuildClassHierarchy();
  gRefusing = newAcRxClass("MuLifeRefusing", "AcRxObject");
  if (!gRefusing) {
    gAtUnload = AtUnload::kLeaveClass;  // the unload then forgets the class too
    return AcRx::kRetError;
  }
  gThrowing = newAcRxClass("MuLifeThrowing", "AcRxObject");
  if (!gThrowing) throw std::logic_error("MuLifeThrowing was not registered");
  if (AcEdCommandStack* stack = commandStack())
    for (const Entry& entry : kCommands)
      stack->addCommand(kGroup, entry.name, entry.name, 0, entry.function);
  return AcRx::kRetOK;
}

void deleteClass(AcRxClass*& cls) {
  if (cls) deleteAcRxClass(cls);
  cls = nullptr;
}

AcRx::AppRetCode unload() {
  switch (gAtUnload) {
    case AtUnload::kAnswerError: return AcRx::kRetError;  // nothing removed
    case AtUnload::kThrow: throw std::runtime_error("the careless unload gave up");
    case AtUnload::kExit: exit(0);
    case AtUnload::kAbort: acrx_abort("\nmisuse_life: given up at unload");
    default: break;
  }
  if (AcEdCommandStack* stack = commandStack()) stack->removeGroup(kGroup);
  delete gSide;
  gSide = nullptr;
  deleteClass(gRefusing);
  deleteClass(gThrowing);
  if (gAtUnload != AtUnload::kLeaveClass && MuLifeThing::gpDesc)
    deleteAcRxClass(MuLifeThing::gpDesc);
  MuLifeThing::gpDesc = nullptr;
  return AcRx::kRetOK;
}

}  // namespace

extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  if (msg == AcRx::kInitAppMsg) return initialise(appId);
  if (msg == AcRx::kUnloadAppMsg) return unload();
  return AcRx::kRetOK;
}
