// A module with a class of its own whose objects it counts: "TMKEEP" files two of
// them in the named objects dictionary, and at unload the module prints how many
// are still alive before it deletes its class. At the end of a run the drawing is
// closed first (none alive: each was destroyed by its own destructor); an UNLOAD
// with the drawing open finds both alive, and they become proxies of "TMAPP".
#include "accmd.h"
#include "acutads.h"
#include "dbapserv.h"
#include "dbdatabase.h"
#include "dbdict.h"
#include "rxregsvc.h"

namespace {

int gAlive = 0;

class TmKept : public AcDbObject {
 public:
  static AcRxClass* gpDesc;
  static AcRxObject* make() {
    void* memory = AcDbObject::operator new(sizeof(TmKept));
    return memory ? ::new (memory) TmKept() : nullptr;
  }
  TmKept() { ++gAlive; }
  ~TmKept() override { --gAlive; }
  AcRxClass* isA() const override { return gpDesc; }
};

AcRxClass* TmKept::gpDesc = nullptr;

void keepCommand() {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbDictionary* named = nullptr;
  if (!db || db->getNamedObjectsDictionary(named, AcDb::kForWrite) != Acad::eOk) return;
  const char* names[] = {"TMKEPT1", "TMKEPT2"};
  for (const char* name : names) {
    AcRxObject* made = TmKept::make();
    AcDbObject* kept = made ? AcDbObject::cast(made) : nullptr;
    if (!kept) continue;
    AcDbObjectId id;
    if (named->setAt(name, kept, id) == Acad::eOk) kept->close();
    else delete kept;
  }
  named->close();
  acutPrintf("\nKept %d objects.", gAlive);
}

AcEdCommandStack* commandStack() {
  return AcEdCommandStack::cast(acrxSysRegistry()->at("ACAD_REGISTERED_COMMANDS"));
}

}  // namespace

extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  if (msg == AcRx::kInitAppMsg) {
    acrxUnlockApplication(appId);
    TmKept::gpDesc = newAcRxClass("TmKept", "AcDbObject", 0, &TmKept::make, "TMKEPT", "TMAPP");
    acrxBuildClassHierarchy();
    if (AcEdCommandStack* stack = commandStack())
      stack->addCommand("TM_KEEPER", "TMKEEP", "TMKEEP", 0, keepCommand);
  } else if (msg == AcRx::kUnloadAppMsg) {
    if (AcEdCommandStack* stack = commandStack()) stack->removeGroup("TM_KEEPER");
    acutPrintf("\ntm_keeper unloaded with %d of its objects alive", gAlive);
    if (TmKept::gpDesc) deleteAcRxClass(TmKept::gpDesc);
    TmKept::gpDesc = nullptr;
  }
  return AcRx::kRetOK;
}
