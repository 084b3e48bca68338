// Layers: a lock and a colour.
#include "acdb15/drawing_filer.h"
#include "acdb15/fault_hooks.h"
#include "acdb15/open_rules.h"
#include "dbsymtb.h"

// Keeps a layer's lock and colour and files them after the fields of the base record. The getters
// go through checkRead and the setters through checkWrite before they touch a member, so a refused
// write returns its status and changes nothing. dwgOutFields and dwgInFields keep the same order,
// lock and then colour, because a filer that works by position has only the order to go by.
AcDbLayerTable::AcDbLayerTable() = default;
AcDbLayerTableRecord::AcDbLayerTableRecord() = default;

bool AcDbLayerTableRecord::isLocked() const {
  hostdb::checkRead(this, "isLocked");
  return mLocked;
}

Acad::ErrorStatus AcDbLayerTableRecord::setIsLocked(bool locked) {
  Acad::ErrorStatus es;
  if (hostdb::statusFault("setIsLocked", this, &es)) return es;
  if (Acad::ErrorStatus refused = hostdb::checkWrite(this, "setIsLocked")) return refused;
  mLocked = locked;
  return Acad::eOk;
}

AcCmColor AcDbLayerTableRecord::color() const {
  hostdb::checkRead(this, "color");
  return mColor;
}

Acad::ErrorStatus AcDbLayerTableRecord::setColor(const AcCmColor& color) {
  if (Acad::ErrorStatus refused = hostdb::checkWrite(this, "setColor")) return refused;
  mColor = color;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLayerTableRecord::dwgOutFields(AcDbDwgFiler* filer) const {
  Acad::ErrorStatus es = AcDbSymbolTableRecord::dwgOutFields(filer);
  if (es != Acad::eOk) return es;
  hostdb::fileField(filer, "locked", hostdb::Field::kOmitIfFalse);
  filer->writeBool(mLocked);
  hostdb::fileField(filer, "color", hostdb::Field::kOmitIfEqual, 7);
  return filer->writeInt16(static_cast<Adesk::Int16>(mColor.colorIndex()));
}

Acad::ErrorStatus AcDbLayerTableRecord::dwgInFields(AcDbDwgFiler* filer) {
  Acad::ErrorStatus es = AcDbSymbolTableRecord::dwgInFields(filer);
  if (es != Acad::eOk) return es;
  // Works on a copy of the present lock, so that the member is replaced only after a read that
  // succeeded.
  bool locked = mLocked;
  hostdb::fileField(filer, "locked");
  es = filer->readBool(&locked);
  if (es != Acad::eOk) return es;
  mLocked = locked;
  Adesk::Int16 color = static_cast<Adesk::Int16>(mColor.colorIndex());
  hostdb::fileField(filer, "color", hostdb::Field::kColor);
  es = filer->readInt16(&color);
  // A failed read leaves the old colour. The cast takes the sixteen bits as unsigned: 7 stays 7,
  // while a filed -1 becomes 65535.
  if (es == Acad::eOk) mColor.setColorIndex(static_cast<Adesk::UInt16>(color));
  return es;
}

AcDbLinetypeTable::AcDbLinetypeTable() = default;
AcDbLinetypeTableRecord::AcDbLinetypeTableRecord() = default;
