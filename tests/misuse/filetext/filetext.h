// The misuse module of values a drawing file cannot hold: what its commands share.
#pragma once
#include "accmd.h"
#include "dbdatabase.h"
#include "dbents.h"
#include "dbmain.h"

namespace misuse {

AcDbDatabase* drawing();
// A line appended to model space of db; its id, or a null id when that fails.
AcDbObjectId addLine(AcDbDatabase* db);
// The entity appended to model space of the working drawing (deleted when that
// fails); its id, or a null id.
AcDbObjectId addEntity(AcDbEntity* entity);
// The object put into the named objects dictionary under key (deleted when that
// fails); its id, or a null id.
AcDbObjectId addToNamed(const char* key, AcDbObject* object);
// The layer "0" of db.
AcDbObjectId layerZero(AcDbDatabase* db);

// A class of this module whose filing breaks the file's rules when asked to: each
// object files its mistake (a number) and does it when the drawing is saved.
class MuFiled : public AcDbObject {
 public:
  enum Mistake {
    kNone,
    kNanDouble,       // writeDouble(NaN)
    kBadString,       // writeString of bytes that are not UTF-8
    kOtherDatabase,   // an id of a side database that is still alive
    kDeletedDatabase, // an id of a side database already deleted
    kAppendLine,      // a line appended to model space during the save
    kEraseLine,       // the first line of model space erased during the save
    kUpgradeSelf,     // upgradeOpen of itself during the save
    kSetVar,          // acedSetVar during the save
  };
  static AcRxClass* gpDesc;
  static AcRxObject* make();
  AcRxClass* isA() const override { return gpDesc; }
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Adesk::Int32 mistake = kNone;
};

// Files a new MuFiled doing mistake in the named objects dictionary.
void addFiled(MuFiled::Mistake mistake);
// The ids the filer mistakes write or erase; set by their commands.
extern AcDbObjectId gOtherId, gDeletedId, gLineId;
// The side database whose id is filed; deleted at unload.
extern AcDbDatabase* gSide;

void addValueCommands(AcEdCommandStack* stack, const char* group);
void addIdCommands(AcEdCommandStack* stack, const char* group);
void addSavingCommands(AcEdCommandStack* stack, const char* group);

}  // namespace misuse
