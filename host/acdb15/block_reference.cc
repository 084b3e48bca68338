// Block references: a block placed by position, normal, rotation and scale.
#include <cmath>

#include "acdb15/drawing_values.h"
#include "acdb15/drawing_filer.h"
#include "acdb15/fault_hooks.h"
#include "acdb15/object_state.h"
#include "acdb15/open_rules.h"
#include "dbents.h"
#include "dbsymtb.h"

// Stores a block insertion as a block id, position, unit normal, rotation and scale, and converts
// between those values and a matrix. blockTransform builds the matrix from the fields, and
// transformBy goes the other way, taking a moved set of axes apart into new fields. Setters test
// their input and the object's write state before they assign, so a refused call changes nothing.
// dwgOutFields and dwgInFields must go through the fields in the same order.
AcDbBlockReference::AcDbBlockReference() = default;
AcDbBlockReference::AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId blockTableRecord)
    : mBlock(blockTableRecord), mPosition(position) {}
AcDbBlockReference::~AcDbBlockReference() = default;

AcDbObjectId AcDbBlockReference::blockTableRecord() const {
  hostdb::checkRead(this, "blockTableRecord");
  // When idFault answers true, the id it filled in is returned instead; mBlock itself stays as it
  // was.
  AcDbObjectId faulted;
  if (hostdb::idFault("blockTableRecord", this, &faulted)) return faulted;
  return mBlock;
}

Acad::ErrorStatus AcDbBlockReference::setBlockTableRecord(AcDbObjectId block) {
  // A null block stays allowed (a reference not yet given its block).
  if (!block.isNull())
    if (Acad::ErrorStatus wrong = hostdb::checkIdKind(this, "setBlockTableRecord", block,
                                                      AcDbBlockTableRecord::desc()))
      return wrong;
  if (Acad::ErrorStatus refused = hostdb::checkWrite(this, "setBlockTableRecord")) return refused;
  mBlock = block;
  return Acad::eOk;
}

AcGePoint3d AcDbBlockReference::position() const {
  hostdb::checkRead(this, "position");
  return mPosition;
}

Acad::ErrorStatus AcDbBlockReference::setPosition(const AcGePoint3d& position) {
  if (Acad::ErrorStatus refused = hostdb::checkWrite(this, "setPosition")) return refused;
  if (Acad::ErrorStatus refused = hostdb::checkPoint(this, "setPosition", position)) return refused;
  mPosition = position;
  return Acad::eOk;
}

AcGeScale3d AcDbBlockReference::scaleFactors() const {
  hostdb::checkRead(this, "scaleFactors");
  return mScale;
}

Acad::ErrorStatus AcDbBlockReference::setScaleFactors(const AcGeScale3d& scale) {
  // Negative factors pass, as they mirror the block. A zero would flatten an axis, and transformBy
  // could then get no normal or direction from it.
  if (scale.sx == 0 || scale.sy == 0 || scale.sz == 0) return Acad::eInvalidInput;
  if (Acad::ErrorStatus refused = hostdb::checkWrite(this, "setScaleFactors")) return refused;
  mScale = scale;
  return Acad::eOk;
}

double AcDbBlockReference::rotation() const {
  hostdb::checkRead(this, "rotation");
  return mRotation;
}

Acad::ErrorStatus AcDbBlockReference::setRotation(double angle) {
  if (Acad::ErrorStatus refused = hostdb::checkWrite(this, "setRotation")) return refused;
  if (Acad::ErrorStatus refused = hostdb::checkNumber(this, "setRotation", angle)) return refused;
  mRotation = angle;
  return Acad::eOk;
}

AcGeVector3d AcDbBlockReference::normal() const {
  hostdb::checkRead(this, "normal");
  return mNormal;
}

Acad::ErrorStatus AcDbBlockReference::setNormal(const AcGeVector3d& normal) {
  if (normal.isZeroLength()) return Acad::eInvalidInput;
  if (Acad::ErrorStatus refused = hostdb::checkWrite(this, "setNormal")) return refused;
  // Kept at unit length whatever length comes in: (0,0,5) is stored as (0,0,1).
  mNormal = normal.normal();
  return Acad::eOk;
}

// Maps block coordinates to the coordinates the reference is placed in. Each factor is multiplied
// on the right, so the last one acts on a point first: base point to zero, scale, rotate, tilt to
// the normal, move to the position.
AcGeMatrix3d AcDbBlockReference::blockTransform() const {
  hostdb::checkRead(this, "blockTransform");
  AcGePoint3d origin;
  // With no block record to be found, origin stays (0,0,0) and the last translation does nothing.
  if (const AcDbBlockTableRecord* b = AcDbBlockTableRecord::cast(hostdb::objectOf(mBlock)))
    origin = AcDbObjectState::origin(b);
  // Example: base point (1,0,0), scale 2, a quarter turn, normal Z, position (10,0,0). The block
  // point (3,0,0) goes to (2,0,0), (4,0,0), (0,4,0) and ends at (10,4,0).
  AcGeMatrix3d m = AcGeMatrix3d::translation(mPosition.asVector());
  m *= AcGeMatrix3d::planeToWorld(mNormal);
  m *= AcGeMatrix3d::rotation(mRotation, AcGeVector3d::kZAxis);
  AcGeMatrix3d s;
  s.setToScaling(mScale);
  m *= s;
  m *= AcGeMatrix3d::translation(-origin.asVector());
  return m;
}

Acad::ErrorStatus AcDbBlockReference::transformBy(const AcGeMatrix3d& xform) {
  if (Acad::ErrorStatus refused = hostdb::checkWrite(this, "transformBy")) return refused;
  // The images of the reference's scaled axes give the new normal, rotation and scale.
  AcGeMatrix3d axes = AcGeMatrix3d::planeToWorld(mNormal);
  axes *= AcGeMatrix3d::rotation(mRotation, AcGeVector3d::kZAxis);
  AcGePoint3d o;
  AcGeVector3d b1, b2, b3;
  axes.getCoordSystem(o, b1, b2, b3);
  b1 *= mScale.sx;
  b2 *= mScale.sy;
  b3 *= mScale.sz;
  b1.transformBy(xform);
  b2.transformBy(xform);
  b3.transformBy(xform);
  // The normal follows the images of x and y, so a mirror flips it. Mirroring x of a plain
  // reference gives b1 (-1,0,0), b2 (0,1,0) and n (0,0,-1).
  AcGeVector3d n = b1.crossProduct(b2);
  // Tested before the first member is assigned, so a transform that flattens the reference leaves
  // it unchanged.
  if (n.isZeroLength() || b1.isZeroLength()) return Acad::eDegenerateGeometry;
  n = n.normal();
  AcGeVector3d nx, ny, nz;
  // These are the plane axes blockTransform will use for the new normal, so the rotation has to be
  // measured from them.
  AcGeMatrix3d::planeToWorld(n).getCoordSystem(o, nx, ny, nz);
  mPosition = xform * mPosition;
  mNormal = n;
  mRotation = std::atan2(b1.dotProduct(ny), b1.dotProduct(nx));
  AcGeVector3d yDir = n.crossProduct(b1.normal());
  // A length is never negative, so a mirror ends up in the normal and sz: the mirrored example
  // above gets scale (1,1,-1), and blockTransform still gives the same matrix. A negative sx is
  // rewritten in this way even by an identity transform.
  mScale.sx = b1.length();
  mScale.sy = b2.length() * (b2.dotProduct(yDir) < 0 ? -1 : 1);
  mScale.sz = b3.length() * (b3.dotProduct(n) < 0 ? -1 : 1);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::dwgOutFields(AcDbDwgFiler* filer) const {
  Acad::ErrorStatus es = AcDbEntity::dwgOutFields(filer);
  if (es != Acad::eOk) return es;
  hostdb::fileField(filer, "block", hostdb::Field::kBlock);
  filer->writeSoftPointerId(mBlock);
  hostdb::fileField(filer, "position");
  filer->writePoint3d(mPosition);
  hostdb::fileField(filer, "scale");
  filer->writePoint3d(AcGePoint3d(mScale.sx, mScale.sy, mScale.sz));
  hostdb::fileField(filer, "rotation");
  filer->writeDouble(mRotation);
  hostdb::fileField(filer, "normal");
  return filer->writePoint3d(AcGePoint3d(mNormal.x, mNormal.y, mNormal.z));
}

Acad::ErrorStatus AcDbBlockReference::dwgInFields(AcDbDwgFiler* filer) {
  Acad::ErrorStatus es = AcDbEntity::dwgInFields(filer);
  if (es != Acad::eOk) return es;
  hostdb::fileField(filer, "block", hostdb::Field::kBlock);
  if ((es = filer->readSoftPointerId(&mBlock)) != Acad::eOk) return es;
  hostdb::fileField(filer, "position");
  if ((es = filer->readPoint3d(&mPosition)) != Acad::eOk) return es;
  // Starts from the present scale, so a read that succeeds without storing a value keeps it. The
  // normal below is read in the same way.
  AcGePoint3d s(mScale.sx, mScale.sy, mScale.sz);
  hostdb::fileField(filer, "scale", hostdb::Field::kNonZeroScale);
  if ((es = filer->readPoint3d(&s)) != Acad::eOk) return es;
  mScale = AcGeScale3d(s.x, s.y, s.z);
  hostdb::fileField(filer, "rotation");
  if ((es = filer->readDouble(&mRotation)) != Acad::eOk) return es;
  AcGePoint3d n(mNormal.x, mNormal.y, mNormal.z);
  hostdb::fileField(filer, "normal", hostdb::Field::kNonZeroVector);
  if ((es = filer->readPoint3d(&n)) != Acad::eOk) return es;
  // A zero vector has no direction, so the old normal stays.
  if (!n.asVector().isZeroLength()) mNormal = hostdb::normalAsRead(n.asVector());
  return Acad::eOk;
}
