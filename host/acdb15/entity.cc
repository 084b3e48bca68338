// AcDbEntity: layer, linetype, colour and visibility, filed after the object's data.
#include "acdb15/drawing_filer.h"
#include "acdb15/fault_hooks.h"
#include "acdb15/object_state.h"
#include "acdb15/open_rules.h"
#include "dbmain.h"
#include "dbsymtb.h"

AcDbEntity::AcDbEntity() = default;
AcDbEntity::~AcDbEntity() = default;

// The block is not stored apart: it is the object's owner as AcDbObjectState keeps it.
AcDbObjectId AcDbEntity::blockId() const {
  hostdb::checkRead(this, "blockId");
  return AcDbObjectState::owner(this);
}

AcCmColor AcDbEntity::color() const {
  hostdb::checkRead(this, "color");
  return mColor;
}

Acad::ErrorStatus AcDbEntity::setColor(const AcCmColor& color, bool) {
  // This pattern, shared by the setters, relies on eOk being zero: any other status is true,
  // returns at once and leaves the member unchanged.
  if (Acad::ErrorStatus refused = hostdb::checkWrite(this, "setColor")) return refused;
  mColor = color;
  return Acad::eOk;
}

Adesk::UInt16 AcDbEntity::colorIndex() const {
  hostdb::checkRead(this, "colorIndex");
  return mColor.colorIndex();
}

Acad::ErrorStatus AcDbEntity::setColorIndex(Adesk::UInt16 index, bool) {
  // Indexes 0 to 256 are accepted, the two ends being AutoCAD's ByBlock and ByLayer; 257 is
  // refused. The range is tested before the write check, so a bad index gives eInvalidInput
  // whether or not the object may be written.
  if (index > 256) return Acad::eInvalidInput;
  if (Acad::ErrorStatus refused = hostdb::checkWrite(this, "setColorIndex")) return refused;
  mColor.setColorIndex(index);
  return Acad::eOk;
}

AcDbObjectId AcDbEntity::layerId() const {
  // The fault hook may answer in place of the stored layer; its id is then returned and mLayerId
  // is not consulted.
  AcDbObjectId faulted;
  if (hostdb::idFault("layerId", this, &faulted)) return faulted;
  return mLayerId;
}

Acad::ErrorStatus AcDbEntity::setLayer(AcDbObjectId layer, bool) {
  // The id must be of a layer record. This is tested before the write check, so a wrong id is
  // answered first.
  if (Acad::ErrorStatus wrong =
          hostdb::checkIdKind(this, "setLayer", layer, AcDbLayerTableRecord::desc()))
    return wrong;
  if (Acad::ErrorStatus refused = hostdb::checkWrite(this, "setLayer")) return refused;
  mLayerId = layer;
  return Acad::eOk;
}

AcDbObjectId AcDbEntity::linetypeId() const {
  hostdb::checkRead(this, "linetypeId");
  return mLinetypeId;
}

Acad::ErrorStatus AcDbEntity::setLinetype(AcDbObjectId linetype, bool) {
  if (Acad::ErrorStatus wrong =
          hostdb::checkIdKind(this, "setLinetype", linetype, AcDbLinetypeTableRecord::desc()))
    return wrong;
  if (Acad::ErrorStatus refused = hostdb::checkWrite(this, "setLinetype")) return refused;
  mLinetypeId = linetype;
  return Acad::eOk;
}

AcDb::Visibility AcDbEntity::visibility() const {
  hostdb::checkRead(this, "visibility");
  return mVisibility;
}

Acad::ErrorStatus AcDbEntity::setVisibility(AcDb::Visibility visibility, bool) {
  if (Acad::ErrorStatus refused = hostdb::checkWrite(this, "setVisibility")) return refused;
  mVisibility = visibility;
  return Acad::eOk;
}

// Defaults for entities that do not override them: exploding and transforming report
// eNotApplicable, and there is no subentity curve to give.
Acad::ErrorStatus AcDbEntity::explode(AcDbVoidPtrArray&) const { return Acad::eNotApplicable; }
Acad::ErrorStatus AcDbEntity::transformBy(const AcGeMatrix3d&) { return Acad::eNotApplicable; }
AcDbEntity* AcDbEntity::subentPtr(const AcDbFullSubentPath&) const { return nullptr; }

Acad::ErrorStatus AcDbEntity::dwgOutFields(AcDbDwgFiler* filer) const {
  // The base class files first, and dwgInFields reads in the same order. The names serve the
  // drawing file; a filer such as TapeFiler goes by position alone, so the order layer, color,
  // linetype, visible must match in both.
  Acad::ErrorStatus es = AcDbObject::dwgOutFields(filer);
  if (es != Acad::eOk) return es;
  hostdb::fileField(filer, "layer", hostdb::Field::kLayer);
  filer->writeSoftPointerId(mLayerId);
  hostdb::fileField(filer, "color", hostdb::Field::kColor);
  // Only the color index is filed, and reading rebuilds the color from it.
  filer->writeInt16(static_cast<Adesk::Int16>(mColor.colorIndex()));
  hostdb::fileField(filer, "linetype", hostdb::Field::kLinetype);
  filer->writeSoftPointerId(mLinetypeId);
  hostdb::fileField(filer, "visible", hostdb::Field::kOmitIfTrue);
  return filer->writeBool(mVisibility == AcDb::kVisible);
}

Acad::ErrorStatus AcDbEntity::dwgInFields(AcDbDwgFiler* filer) {
  Acad::ErrorStatus es = AcDbObject::dwgInFields(filer);
  if (es != Acad::eOk) return es;
  // The locals start from the present values, so a read that succeeds without touching its target,
  // as for a field that is absent, keeps what the entity had.
  AcDbObjectId layer = mLayerId, linetype = mLinetypeId;
  Adesk::Int16 color = static_cast<Adesk::Int16>(mColor.colorIndex());
  bool visible = mVisibility == AcDb::kVisible;
  hostdb::fileField(filer, "layer", hostdb::Field::kLayer);
  if ((es = filer->readSoftPointerId(&layer)) != Acad::eOk) return es;
  hostdb::fileField(filer, "color", hostdb::Field::kColor);
  if ((es = filer->readInt16(&color)) != Acad::eOk) return es;
  hostdb::fileField(filer, "linetype", hostdb::Field::kLinetype);
  if ((es = filer->readSoftPointerId(&linetype)) != Acad::eOk) return es;
  hostdb::fileField(filer, "visible");
  if ((es = filer->readBool(&visible)) != Acad::eOk) return es;
  // The four members are set only after all four reads succeeded, so a failure partway cannot
  // leave a new layer beside an old linetype.
  mLayerId = layer;
  mLinetypeId = linetype;
  mColor.setColorIndex(static_cast<Adesk::UInt16>(color));
  mVisibility = visible ? AcDb::kVisible : AcDb::kInvisible;
  return Acad::eOk;
}
