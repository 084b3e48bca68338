// misuse_objects: the entry point, its commands and class, and the helpers its
// commands share.
#include "objects.h"

#include <cstdio>

#include "accmd.h"
#include "acutads.h"
#include "dbapserv.h"
#include "dbdatabase.h"
#include "dbdict.h"
#include "dbents.h"
#include "dbsymtb.h"
#include "rxclass.h"
#include "rxregsvc.h"

namespace misuse {

AcDbDatabase* drawing() { return acdbHostApplicationServices()->workingDatabase(); }

// The block table is needed only to find the record, so it is closed whether or not the lookup
// worked. The caller must close the space it gets.
AcDbBlockTableRecord* openModelSpace() {
  AcDbBlockTable* table = nullptr;
  if (drawing()->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return nullptr;
  AcDbBlockTableRecord* space = nullptr;
  Acad::ErrorStatus es = table->getAt("*Model_Space", space, AcDb::kForWrite);
  table->close();
  return es == Acad::eOk ? space : nullptr;
}

AcDbDictionary* openNamedObjects() {
  AcDbDictionary* named = nullptr;
  return drawing()->getNamedObjectsDictionary(named, AcDb::kForWrite) == Acad::eOk ? named
                                                                                   : nullptr;
}

AcDbObjectId addCircle() {
  AcDbObjectId id;
  AcDbBlockTableRecord* space = openModelSpace();
  if (!space) return id;
  AcDbCircle* circle = new AcDbCircle(AcGePoint3d(5, 5, 0), AcGeVector3d(0, 0, 1), 2);
  if (space->appendAcDbEntity(id, circle) == Acad::eOk)
    circle->close();
  else
    delete circle;
  // Both the circle and the space are closed by now, so a command can open the circle again by its
  // id or call openModelSpace again.
  space->close();
  return id;
}

// Prints every status as a number, right or wrong; only a mismatch also goes to standard error.
void expectStatus(const char* command, const char* call, Acad::ErrorStatus got,
                  Acad::ErrorStatus wanted) {
  acutPrintf("\n%s: %s: %d", command, call, static_cast<int>(got));
  if (got != wanted)
    std::fprintf(stderr, "%s: %s gave %d, not %d\n", command, call, static_cast<int>(got),
                 static_cast<int>(wanted));
}

}  // namespace misuse

namespace {

const char* const kGroup = "MISUSE_OBJECTS";
// Null until this copy has registered the class, and null again after unload.
AcRxClass* gClass = nullptr;

// The class of this module, for a second copy of it to register again.
AcRxObject* makeNothing() { return nullptr; }

struct Command {
  const char* name;
  void (*function)();
};
// Each row ties a typed name to its function; the entry point registers whatever stands here.
const Command kCommands[] = {
    {"MUSTACKAPPEND", misuse::stackAppendCommand},
    {"MUWRONGTABLE", misuse::wrongTableCommand},
    {"MUENTITYDICT", misuse::entityInDictionaryCommand},
    {"MUTWOKEYS", misuse::twoKeysCommand},
    {"MUHANDOVER", misuse::handOverKindsCommand},
    {"MUERASEFIXED", misuse::eraseFixedCommand},
    {"MUCYCLICXDATA", misuse::cyclicXDataCommand},
    {"MUSIDEDB", misuse::sideDatabaseCommand},
    {"MUITERCLOSED", misuse::iteratorAfterCloseCommand},
    {"MUSERVICELEFT", misuse::serviceLeftCommand},
    {"MUCOPYSELF", misuse::copySelfCommand},
};

AcEdCommandStack* commandStack() {
  return AcEdCommandStack::cast(acrxSysRegistry()->at("ACAD_REGISTERED_COMMANDS"));
}

}  // namespace

extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  AcEdCommandStack* stack = commandStack();
  if (!stack) return AcRx::kRetOK;
  if (msg == AcRx::kInitAppMsg) {
    acrxUnlockApplication(appId);
    gClass = newAcRxClass("MuObjectsThing", "AcDbObject", 0, makeNothing);
    // A second copy finds the class taken: it stays loaded with no commands.
    if (!gClass) return AcRx::kRetOK;
    // One name serves as both the global and the local name, and the shared group lets a single
    // removeGroup take all of them away.
    for (const Command& c : kCommands) stack->addCommand(kGroup, c.name, c.name, 0, c.function);
  } else if (msg == AcRx::kUnloadAppMsg) {
    // Only the copy that registered the class added commands. Without this test, unloading a
    // second copy would remove the first one's commands, since both use the same group name.
    if (gClass) {
      // The commands point into this module's code, so they must go before it is unloaded.
      stack->removeGroup(kGroup);
      deleteAcRxClass(gClass);
      gClass = nullptr;
    }
  }
  return AcRx::kRetOK;
}
