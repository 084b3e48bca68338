// Ids of another database given to the drawing: the setters and the append refuse
// them with eWrongDatabase; an id of a database already deleted is a violation and
// is never followed; a filer that writes either makes the save refuse the object.
#include "acutads.h"
#include "dbapserv.h"
#include "dbsymtb.h"
#include "filetext.h"

namespace misuse {
namespace {

// Yields only the id, with the block table closed again, so a caller opens the record itself in
// the mode it needs. The id stays null when the table does not open.
AcDbObjectId modelSpace(AcDbDatabase* db) {
  AcDbObjectId id;
  AcDbBlockTable* table = nullptr;
  if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return id;
  table->getAt("*Model_Space", id);
  table->close();
  return id;
}

void otherLayerCommand() {
  // The side database must live until the line is closed: the case is an id whose database still
  // exists, unlike in deletedDatabaseCommand.
  AcDbDatabase* side = new AcDbDatabase();
  AcDbEntity* line = nullptr;
  // addLine gives a null id when its append fails; the open then fails too and no status is
  // printed.
  if (acdbOpenAcDbEntity(line, addLine(drawing()), AcDb::kForWrite) == Acad::eOk) {
    acutPrintf("\nsetLayer [%d]", line->setLayer(layerZero(side)));
    line->close();
  }
  delete side;
}

// The reference of reference.json (handle 100) given model space of a side
// database; then a new reference given it and appended.
void otherBlockCommand() {
  AcDbDatabase* side = new AcDbDatabase();
  AcDbObjectId resident;
  // The handle is hexadecimal, so 0x100 is 256 in decimal. False asks for no new id when the
  // drawing lacks it; the first half then prints nothing and the second still runs.
  drawing()->getAcDbObjectId(resident, false, AcDbHandle(0x100));
  AcDbBlockReference* ref = nullptr;
  if (acdbOpenObject(ref, resident, AcDb::kForWrite) == Acad::eOk) {
    acutPrintf("\nsetBlockTableRecord [%d]", ref->setBlockTableRecord(modelSpace(side)));
    ref->close();
  }
  // The resident is closed by now, so the pointer is free for reuse. The new reference is in no
  // database and belongs to this command until an append succeeds.
  ref = new AcDbBlockReference;
  acutPrintf("\nsetBlockTableRecord of a new reference [%d]",
             ref->setBlockTableRecord(modelSpace(side)));
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, modelSpace(drawing()), AcDb::kForWrite) == Acad::eOk) {
    Acad::ErrorStatus es = space->appendAcDbEntity(ref);
    acutPrintf("\nappendAcDbEntity [%d]", es);
    // After a successful append the drawing owns the reference and it is only closed; after a
    // refusal it is still the command's to delete.
    if (es == Acad::eOk) ref->close();
    else delete ref;
    space->close();
  } else {
    delete ref;
  }
  delete side;
}

// Here the line is in no database when its layer is set, so the append is where the two databases
// first meet. Both statuses are printed to show which step refuses.
void otherLayerAppendCommand() {
  AcDbDatabase* side = new AcDbDatabase();
  AcDbLine* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  acutPrintf("\nsetLayer of a new line [%d]", line->setLayer(layerZero(side)));
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, modelSpace(drawing()), AcDb::kForWrite) == Acad::eOk) {
    Acad::ErrorStatus es = space->appendAcDbEntity(line);
    acutPrintf("\nappendAcDbEntity [%d]", es);
    if (es == Acad::eOk) line->close();
    else delete line;
    space->close();
  } else {
    delete line;
  }
  delete side;
}

void deletedDatabaseCommand() {
  AcDbDatabase* side = new AcDbDatabase();
  // The id must be taken before the delete, as it is the id outliving its database that the calls
  // below are given.
  AcDbObjectId layer = layerZero(side);
  delete side;
  AcDbEntity* line = nullptr;
  if (acdbOpenAcDbEntity(line, addLine(drawing()), AcDb::kForWrite) == Acad::eOk) {
    acutPrintf("\nsetLayer [%d]", line->setLayer(layer));
    line->close();
  }
  AcDbObject* o = nullptr;
  acutPrintf("\nacdbOpenObject [%d]", acdbOpenObject(o, layer, AcDb::kForRead));
  acutPrintf("\ndatabase %s", layer.database() ? "set" : "null");
}

void filedOtherCommand() {
  // Made once and reused by later runs. It has to outlive the command, since the id is written
  // only when the drawing is saved; the module's unload deletes it.
  if (!gSide) gSide = new AcDbDatabase();
  gOtherId = layerZero(gSide);
  addFiled(MuFiled::kOtherDatabase);
}

void filedDeletedCommand() {
  AcDbDatabase* side = new AcDbDatabase();
  gDeletedId = layerZero(side);
  // Deleted before the object is filed, so the database is gone by the time of any save.
  delete side;
  addFiled(MuFiled::kDeletedDatabase);
}

}  // namespace

void addIdCommands(AcEdCommandStack* stack, const char* group) {
  const struct {
    const char* name;
    AcRxFunctionPtr command;
  } commands[] = {
      {"MUOTHERLAYER", otherLayerCommand},
      {"MUOTHERBLOCK", otherBlockCommand},
      {"MUOTHERAPPEND", otherLayerAppendCommand},
      {"MUDELETEDDB", deletedDatabaseCommand},
      {"MUFILEDOTHER", filedOtherCommand},
      {"MUFILEDDELETED", filedDeletedCommand},
  };
  // One name serves as both global and local name. The group must be the one that the unload
  // removes, or the commands would outlast the module's code.
  for (const auto& c : commands) stack->addCommand(group, c.name, c.name, 0, c.command);
}

}  // namespace misuse
