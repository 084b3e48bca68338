/*
 * Files an object that carries one number and lets a drawing save and load it. The two filer
 * functions each run the base class first and then handle the number, so their order must stay the
 * same in both.
 */
#include "life_thing.h"

#include <new>
#include <stdexcept>

#include "dbapserv.h"
#include "dbdatabase.h"
#include "dbdict.h"
#include "dbfiler.h"

AcRxClass* MuLifeThing::gpDesc = nullptr;

AcRxObject* MuLifeThing::make() {
  void* memory = AcDbObject::operator new(sizeof(MuLifeThing));
  return memory ? ::new (memory) MuLifeThing() : nullptr;
}

Acad::ErrorStatus MuLifeThing::dwgInFields(AcDbDwgFiler* filer) {
  Acad::ErrorStatus es = AcDbObject::dwgInFields(filer);
  if (es != Acad::eOk) return es;
  es = filer->readInt32(&mode);
  if (mode == 7) throw std::runtime_error("MuLifeThing cannot read mode 7");
  return es;
}

Acad::ErrorStatus MuLifeThing::dwgOutFields(AcDbDwgFiler* filer) const {
  Acad::ErrorStatus es = AcDbObject::dwgOutFields(filer);
  if (es != Acad::eOk) return es;
  // The base fields are already written when this throws, and the number is not.
  if (mode == 9) throw std::runtime_error("MuLifeThing cannot write mode 9");
  return filer->writeInt32(mode);
}

bool fileThing(const char* key, Adesk::Int32 mode) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbDictionary* named = nullptr;
  if (!db || db->getNamedObjectsDictionary(named, AcDb::kForWrite) != Acad::eOk) return false;
  AcRxObject* made = MuLifeThing::make();
  auto* thing = static_cast<MuLifeThing*>(made);
  thing->mode = mode;
  AcDbObjectId id;
  bool filed = named->setAt(key, thing, id) == Acad::eOk;
  // A filed object belongs to the database and is only closed; a refused one still belongs to this
  // function.
  if (filed) thing->close();
  else delete thing;
  named->close();
  return filed;
}
