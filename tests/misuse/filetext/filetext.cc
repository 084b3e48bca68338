// Mistakes that would leave a drawing its file cannot hold: numbers that are not
// finite and text that is not UTF-8 through setters and the filer, ids of another
// or a deleted database, and changes to the drawing from inside the save. Each is
// refused (a violation, a status, or the save refused with the object and field),
// and a drawing saved always reads back.
#include "filetext.h"

#include "acutads.h"
#include "dbapserv.h"
#include "dbdict.h"
#include "dbsymtb.h"
#include "rxregsvc.h"

namespace misuse {

AcDbObjectId gOtherId, gDeletedId, gLineId;
AcDbDatabase* gSide = nullptr;
AcRxClass* MuFiled::gpDesc = nullptr;

AcDbDatabase* drawing() { return acdbHostApplicationServices()->workingDatabase(); }

namespace {

AcDbObjectId appendTo(AcDbDatabase* db, AcDbEntity* entity) {
  AcDbObjectId id;
  AcDbBlockTable* table = nullptr;
  AcDbBlockTableRecord* space = nullptr;
  if (db && db->getBlockTable(table, AcDb::kForRead) == Acad::eOk) {
    table->getAt("*Model_Space", space, AcDb::kForWrite);
    table->close();
  }
  if (space && space->appendAcDbEntity(id, entity) == Acad::eOk) {
    entity->close();
  } else {
    delete entity;
    id = AcDbObjectId::kNull;
  }
  if (space) space->close();
  return id;
}

}  // namespace

AcDbObjectId addLine(AcDbDatabase* db) {
  return appendTo(db, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));
}

AcDbObjectId addEntity(AcDbEntity* entity) { return appendTo(drawing(), entity); }

AcDbObjectId addToNamed(const char* key, AcDbObject* object) {
  AcDbObjectId id;
  AcDbDictionary* named = nullptr;
  if (drawing()->getNamedObjectsDictionary(named, AcDb::kForWrite) != Acad::eOk) {
    delete object;
    return id;
  }
  if (named->setAt(key, object, id) == Acad::eOk) object->close();
  else delete object;
  named->close();
  return id;
}

AcDbObjectId layerZero(AcDbDatabase* db) {
  AcDbObjectId id;
  AcDbLayerTable* layers = nullptr;
  if (db->getLayerTable(layers, AcDb::kForRead) != Acad::eOk) return id;
  layers->getAt("0", id);
  layers->close();
  return id;
}

AcRxObject* MuFiled::make() {
  void* memory = AcDbObject::operator new(sizeof(MuFiled));
  return memory ? ::new (memory) MuFiled() : nullptr;
}

void addFiled(MuFiled::Mistake mistake) {
  AcDbObject* o = AcDbObject::cast(MuFiled::make());
  if (!o) return;
  static_cast<MuFiled*>(o)->mistake = mistake;
  addToNamed("MUFILED", o);
}

Acad::ErrorStatus MuFiled::dwgInFields(AcDbDwgFiler* filer) {
  Acad::ErrorStatus es = AcDbObject::dwgInFields(filer);
  if (es != Acad::eOk) return es;
  return filer->readInt32(&mistake);
}

}  // namespace misuse

namespace {

const char* const kGroup = "MISUSE_FILETEXT";

AcEdCommandStack* commandStack() {
  return AcEdCommandStack::cast(acrxSysRegistry()->at("ACAD_REGISTERED_COMMANDS"));
}

}  // namespace

extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  AcEdCommandStack* stack = commandStack();
  if (msg == AcRx::kInitAppMsg) {
    acrxUnlockApplication(appId);
    misuse::MuFiled::gpDesc = newAcRxClass("MuFiled", "AcDbObject", 0, &misuse::MuFiled::make,
                                           "MUFILED", "MUFILETEXT");
    acrxBuildClassHierarchy();
    if (stack) {
      misuse::addValueCommands(stack, kGroup);
      misuse::addIdCommands(stack, kGroup);
      misuse::addSavingCommands(stack, kGroup);
    }
  } else if (msg == AcRx::kUnloadAppMsg) {
    if (stack) stack->removeGroup(kGroup);
    if (misuse::MuFiled::gpDesc) deleteAcRxClass(misuse::MuFiled::gpDesc);
    misuse::MuFiled::gpDesc = nullptr;
    delete misuse::gSide;
    misuse::gSide = nullptr;
  }
  return AcRx::kRetOK;
}
