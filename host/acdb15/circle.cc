// Circles.
#include "acdb15/drawing_filer.h"
#include "acdb15/open_rules.h"
#include "dbents.h"

AcDbCircle::AcDbCircle() = default;
AcDbCircle::AcDbCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius)
    : mCenter(center), mNormal(normal.isZeroLength() ? AcGeVector3d::kZAxis : normal.normal()),
      mRadius(radius) {}

AcGePoint3d AcDbCircle::center() const { return mCenter; }
double AcDbCircle::radius() const { return mRadius; }
AcGeVector3d AcDbCircle::normal() const { return mNormal; }

Acad::ErrorStatus AcDbCircle::setCenter(const AcGePoint3d& c) {
  hostdb::checkWrite(this, "setCenter");
  mCenter = c;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::setRadius(double r) {
  hostdb::checkWrite(this, "setRadius");
  mRadius = r;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::setNormal(const AcGeVector3d& n) {
  if (n.isZeroLength()) return Acad::eInvalidInput;
  hostdb::checkWrite(this, "setNormal");
  mNormal = n.normal();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::transformBy(const AcGeMatrix3d& xform) {
  if (!xform.isUniScaledOrtho()) return Acad::eCannotScaleNonUniformly;
  hostdb::checkWrite(this, "transformBy");
  AcGeVector3d n = mNormal;
  n.transformBy(xform);
  mCenter = xform * mCenter;
  mNormal = n.normal();
  mRadius *= xform.scale();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::dwgOutFields(AcDbDwgFiler* filer) const {
  Acad::ErrorStatus es = AcDbEntity::dwgOutFields(filer);
  if (es != Acad::eOk) return es;
  hostdb::fileField(filer, "center");
  filer->writePoint3d(mCenter);
  hostdb::fileField(filer, "radius");
  filer->writeDouble(mRadius);
  hostdb::fileField(filer, "normal");
  return filer->writePoint3d(AcGePoint3d(mNormal.x, mNormal.y, mNormal.z));
}

Acad::ErrorStatus AcDbCircle::dwgInFields(AcDbDwgFiler* filer) {
  Acad::ErrorStatus es = AcDbEntity::dwgInFields(filer);
  if (es != Acad::eOk) return es;
  hostdb::fileField(filer, "center");
  if ((es = filer->readPoint3d(&mCenter)) != Acad::eOk) return es;
  hostdb::fileField(filer, "radius");
  if ((es = filer->readDouble(&mRadius)) != Acad::eOk) return es;
  AcGePoint3d n(mNormal.x, mNormal.y, mNormal.z);
  hostdb::fileField(filer, "normal", hostdb::Field::kNonZeroVector);
  if ((es = filer->readPoint3d(&n)) != Acad::eOk) return es;
  if (!n.asVector().isZeroLength()) mNormal = n.asVector().normal();
  return Acad::eOk;
}
