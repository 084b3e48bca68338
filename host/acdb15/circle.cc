// Circles.
#include <cmath>

#include "acdb15/drawing_values.h"
#include "acdb15/circular_fields.h"
#include "acdb15/curve_fields.h"
#include "acdb15/fault_hooks.h"
#include "acdb15/finite_geometry.h"
#include "acdb15/open_rules.h"
#include "dbents.h"

// Keeps a circle as a centre, a unit normal and a radius. The setters check before they assign,
// and transformBy works on copies until every result has passed. Moving the centre and radius and
// filing the fields are left to helpers in hostdb, which keep the filing order the same for
// writing and reading.
AcDbCircle::AcDbCircle() = default;
// A zero normal becomes the Z axis and others are brought to unit length. The radius is taken as
// given, without the test in setRadius.
AcDbCircle::AcDbCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius)
    : mCenter(center), mNormal(normal.isZeroLength() ? AcGeVector3d::kZAxis : normal.normal()),
      mRadius(radius) {}

AcGePoint3d AcDbCircle::center() const {
  hostdb::checkRead(this, "center");
  return mCenter;
}
double AcDbCircle::radius() const {
  hostdb::checkRead(this, "radius");
  return mRadius;
}
AcGeVector3d AcDbCircle::normal() const {
  hostdb::checkRead(this, "normal");
  return mNormal;
}

Acad::ErrorStatus AcDbCircle::setCenter(const AcGePoint3d& c) {
  if (Acad::ErrorStatus refused = hostdb::checkWrite(this, "setCenter")) return refused;
  if (Acad::ErrorStatus refused = hostdb::checkPoint(this, "setCenter", c)) return refused;
  mCenter = c;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::setRadius(double r) {
  if (Acad::ErrorStatus refused = hostdb::checkWrite(this, "setRadius")) return refused;
  if (Acad::ErrorStatus refused = hostdb::checkNumber(this, "setRadius", r)) return refused;
  // Written as a negated comparison so that NaN, for which every comparison is false, is refused
  // too.
  if (!(r > 0)) return Acad::eInvalidInput;  // as a zero normal: a status, nothing changed
  mRadius = r;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::setNormal(const AcGeVector3d& n) {
  if (n.isZeroLength()) return Acad::eInvalidInput;
  if (Acad::ErrorStatus refused = hostdb::checkWrite(this, "setNormal")) return refused;
  mNormal = n.normal();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::transformBy(const AcGeMatrix3d& xform) {
  Acad::ErrorStatus es;
  if (hostdb::typedStatusFault("transformBy", this, "circle", &es)) return es;
  // A stretch or shear would turn the circle into an ellipse, which one radius cannot hold. The
  // helper below relies on this, as it multiplies the radius by a single scale.
  if (!hostdb::isFinite(xform) || !xform.isUniScaledOrtho())
    return Acad::eCannotScaleNonUniformly;
  // The transform scales this copy too, so unitOf has to restore its length. Scaling by 2 takes
  // normal (0,0,1) to (0,0,2) and back to (0,0,1), while a radius of 3 becomes 6.
  AcGeVector3d n = mNormal;
  n.transformBy(xform);
  AcGePoint3d center = mCenter;
  double radius = mRadius;
  hostdb::transformCenterRadius(xform, &center, &radius);
  // Nothing changes unless every new value is a number (a huge scale overflows).
  if (!hostdb::unitOf(n, &n) || !hostdb::isFinite(center) || !std::isfinite(radius))
    return Acad::eInvalidInput;
  // Asked last, so an unsuitable matrix gets its own status even when the circle is not open for
  // write.
  if (Acad::ErrorStatus refused = hostdb::checkWrite(this, "transformBy")) return refused;
  mCenter = center;
  mRadius = radius;
  mNormal = n;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::dwgOutFields(AcDbDwgFiler* filer) const {
  Acad::ErrorStatus es = AcDbEntity::dwgOutFields(filer);
  if (es != Acad::eOk) return es;
  hostdb::writeCenterRadius(filer, mCenter, mRadius);
  return hostdb::writeNormal(filer, mNormal);
}

Acad::ErrorStatus AcDbCircle::dwgInFields(AcDbDwgFiler* filer) {
  Acad::ErrorStatus es = AcDbEntity::dwgInFields(filer);
  if (es != Acad::eOk) return es;
  // The text names the curve in messages about a bad radius.
  return hostdb::readCircleFields(filer, &mCenter, &mRadius, &mNormal, "a circle");
}
