// Arcs: angles counter-clockwise about the normal from the plane's X axis.
#include <cmath>

#include "acdb15/drawing_values.h"
#include "acdb15/circular_fields.h"
#include "acdb15/curve_fields.h"
#include "acdb15/drawing_filer.h"
#include "acdb15/fault_hooks.h"
#include "acdb15/finite_geometry.h"
#include "acdb15/open_rules.h"
#include "dbents.h"

// Keeps an arc as a centre, unit normal, radius and two angles in radians, and guards access to
// these five values. Getters report the read to hostdb before returning a member, while setters
// return the first refusal and store only after their checks pass. transformBy works on local
// copies and commits them together at the end. The filing methods run the AcDbEntity part first
// and stop if it fails, so the arc's own fields follow the entity's in the stream.
AcDbArc::AcDbArc() = default;
// A zero-length normal has no direction, so the Z axis takes its place; any other is scaled to
// unit length. Radius and angles are stored as given.
AcDbArc::AcDbArc(const AcGePoint3d& center, const AcGeVector3d& normal, double radius,
                 double startAngle, double endAngle)
    : mCenter(center), mNormal(normal.isZeroLength() ? AcGeVector3d::kZAxis : normal.normal()),
      mRadius(radius), mStartAngle(startAngle), mEndAngle(endAngle) {}

AcGePoint3d AcDbArc::center() const {
  hostdb::checkRead(this, "center");
  return mCenter;
}
double AcDbArc::radius() const {
  hostdb::checkRead(this, "radius");
  return mRadius;
}
AcGeVector3d AcDbArc::normal() const {
  hostdb::checkRead(this, "normal");
  return mNormal;
}
double AcDbArc::startAngle() const {
  hostdb::checkRead(this, "startAngle");
  return mStartAngle;
}
double AcDbArc::endAngle() const {
  hostdb::checkRead(this, "endAngle");
  return mEndAngle;
}

Acad::ErrorStatus AcDbArc::setCenter(const AcGePoint3d& c) {
  if (Acad::ErrorStatus refused = hostdb::checkWrite(this, "setCenter")) return refused;
  if (Acad::ErrorStatus refused = hostdb::checkPoint(this, "setCenter", c)) return refused;
  mCenter = c;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::setRadius(double r) {
  if (Acad::ErrorStatus refused = hostdb::checkWrite(this, "setRadius")) return refused;
  if (Acad::ErrorStatus refused = hostdb::checkNumber(this, "setRadius", r)) return refused;
  if (!(r > 0)) return Acad::eInvalidInput;  // as a zero normal: a status, nothing changed
  mRadius = r;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::setNormal(const AcGeVector3d& n) {
  // Tested before the write check, so a zero normal gives eInvalidInput whether or not the arc may
  // be written.
  if (n.isZeroLength()) return Acad::eInvalidInput;
  if (Acad::ErrorStatus refused = hostdb::checkWrite(this, "setNormal")) return refused;
  mNormal = n.normal();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::setStartAngle(double a) {
  if (Acad::ErrorStatus refused = hostdb::checkWrite(this, "setStartAngle")) return refused;
  if (Acad::ErrorStatus refused = hostdb::checkNumber(this, "setStartAngle", a)) return refused;
  // Stored without wrapping into one turn, so the sweep may be negative or exceed 2 pi;
  // transformBy allows for the latter.
  mStartAngle = a;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::setEndAngle(double a) {
  if (Acad::ErrorStatus refused = hostdb::checkWrite(this, "setEndAngle")) return refused;
  if (Acad::ErrorStatus refused = hostdb::checkNumber(this, "setEndAngle", a)) return refused;
  mEndAngle = a;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::transformBy(const AcGeMatrix3d& xform) {
  Acad::ErrorStatus es;
  if (hostdb::typedStatusFault("transformBy", this, "arc", &es)) return es;
  if (!hostdb::isFinite(xform) || !xform.isUniScaledOrtho())
    return Acad::eCannotScaleNonUniformly;
  // The plane's axes go through the transform; the new normal is their cross
  // product, so that a mirror keeps the arc's sweep counter-clockwise about it.
  AcGeMatrix3d plane = AcGeMatrix3d::planeToWorld(mNormal);
  AcGePoint3d o;
  AcGeVector3d x, y, z;
  plane.getCoordSystem(o, x, y, z);
  // The angles become direction vectors because the new plane may have different axes, in which
  // the old numbers would mean other directions.
  AcGeVector3d startDir = x * std::cos(mStartAngle) + y * std::sin(mStartAngle);
  AcGeVector3d endDir = x * std::cos(mEndAngle) + y * std::sin(mEndAngle);
  x.transformBy(xform);
  y.transformBy(xform);
  startDir.transformBy(xform);
  endDir.transformBy(xform);
  AcGeVector3d n;
  // Scaling stretches the axes too: at factor 10 the cross product has length 100, so it must be
  // made unit length again.
  if (!hostdb::unitOf(x.crossProduct(y), &n)) return Acad::eInvalidInput;
  AcGeMatrix3d newPlane = AcGeMatrix3d::planeToWorld(n);
  AcGeVector3d nx, ny, nz;
  newPlane.getCoordSystem(o, nx, ny, nz);
  // A direction's angle in the new plane, from 0 to 2 pi.
  auto angleOf = [&](const AcGeVector3d& dir) {
    // atan2 depends only on the ratio of its arguments, so a scaled direction gives the same
    // angle. A result of -pi/2 becomes 3 pi/2.
    double a = std::atan2(dir.dotProduct(ny), dir.dotProduct(nx));
    return a < 0 ? a + 2 * M_PI : a;
  };
  // Taken from the old angles because directions lose whole turns: 0 to 2 pi gives two equal
  // directions, which would collapse the circle to nothing without this sweep.
  double sweep = mEndAngle - mStartAngle;
  AcGePoint3d center = mCenter;
  double radius = mRadius;
  hostdb::transformCenterRadius(xform, &center, &radius);
  double start = angleOf(startDir);
  double end = angleOf(endDir);
  // Keep a full or multi-turn sweep as it was; else the end follows the start.
  if (std::fabs(sweep) >= 2 * M_PI) end = start + sweep;
  // Nothing changes unless every new value is a number (a huge scale overflows).
  if (!hostdb::isFinite(center) || !std::isfinite(radius) || !std::isfinite(start) ||
      !std::isfinite(end))
    return Acad::eInvalidInput;
  // Asked only once the new values have passed, so a rejected transform returns before this and a
  // refusal here leaves all five members untouched.
  if (Acad::ErrorStatus refused = hostdb::checkWrite(this, "transformBy")) return refused;
  mCenter = center;
  mRadius = radius;
  mNormal = n;
  mStartAngle = start;
  mEndAngle = end;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::dwgOutFields(AcDbDwgFiler* filer) const {
  Acad::ErrorStatus es = AcDbEntity::dwgOutFields(filer);
  if (es != Acad::eOk) return es;
  // The write order is centre and radius, start angle, end angle, normal; keep it in step with
  // readArcFields, which dwgInFields uses to read them back.
  hostdb::writeCenterRadius(filer, mCenter, mRadius);
  hostdb::fileField(filer, "startAngle");
  filer->writeDouble(mStartAngle);
  hostdb::fileField(filer, "endAngle");
  filer->writeDouble(mEndAngle);
  return hostdb::writeNormal(filer, mNormal);
}

Acad::ErrorStatus AcDbArc::dwgInFields(AcDbDwgFiler* filer) {
  Acad::ErrorStatus es = AcDbEntity::dwgInFields(filer);
  if (es != Acad::eOk) return es;
  return hostdb::readArcFields(filer, &mCenter, &mRadius, &mStartAngle, &mEndAngle, &mNormal,
                               "an arc");
}
