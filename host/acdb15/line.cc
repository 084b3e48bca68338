// Lines.
#include "acdb15/drawing_values.h"
#include "acdb15/curve_fields.h"
#include "acdb15/drawing_filer.h"
#include "acdb15/fault_hooks.h"
#include "acdb15/finite_geometry.h"
#include "acdb15/open_rules.h"
#include "dbents.h"

AcDbCurve::AcDbCurve() = default;

AcDbLine::AcDbLine() = default;
AcDbLine::AcDbLine(const AcGePoint3d& start, const AcGePoint3d& end) : mStart(start), mEnd(end) {}

AcGePoint3d AcDbLine::startPoint() const {
  hostdb::checkRead(this, "startPoint");
  return mStart;
}
AcGePoint3d AcDbLine::endPoint() const {
  hostdb::checkRead(this, "endPoint");
  return mEnd;
}

Acad::ErrorStatus AcDbLine::setStartPoint(const AcGePoint3d& p) {
  // The condition holds for any status but eOk, which is 0. Both checks come before the
  // assignment, so a refused call leaves the old point.
  if (Acad::ErrorStatus refused = hostdb::checkWrite(this, "setStartPoint")) return refused;
  if (Acad::ErrorStatus refused = hostdb::checkPoint(this, "setStartPoint", p)) return refused;
  mStart = p;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::setEndPoint(const AcGePoint3d& p) {
  if (Acad::ErrorStatus refused = hostdb::checkWrite(this, "setEndPoint")) return refused;
  if (Acad::ErrorStatus refused = hostdb::checkPoint(this, "setEndPoint", p)) return refused;
  mEnd = p;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::transformBy(const AcGeMatrix3d& xform) {
  Acad::ErrorStatus es;
  if (hostdb::typedStatusFault("transformBy", this, "line", &es)) return es;
  // A line takes any finite transform; no non-number may reach its points.
  if (!hostdb::isFinite(xform)) return Acad::eInvalidInput;
  // Both ends are worked out in locals before either is stored, so a refusal never leaves a line
  // with one end moved. The second check is needed although the matrix is finite: a scale of 1e200
  // on a coordinate of 1e200 overflows to infinity.
  AcGePoint3d start = xform * mStart, end = xform * mEnd;
  if (!hostdb::isFinite(start) || !hostdb::isFinite(end)) return Acad::eInvalidInput;
  // Asked after the geometry checks, so a bad transform gives eInvalidInput whatever the line's
  // open state.
  if (Acad::ErrorStatus refused = hostdb::checkWrite(this, "transformBy")) return refused;
  mStart = start;
  mEnd = end;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::dwgOutFields(AcDbDwgFiler* filer) const {
  // The base class's fields go first and dwgInFields reads them first; a filer that goes by
  // position needs the two orders to agree.
  Acad::ErrorStatus es = AcDbEntity::dwgOutFields(filer);
  if (es != Acad::eOk) return es;
  hostdb::fileField(filer, "start");
  filer->writePoint3d(mStart);
  hostdb::fileField(filer, "end");
  return filer->writePoint3d(mEnd);
}

Acad::ErrorStatus AcDbLine::dwgInFields(AcDbDwgFiler* filer) {
  Acad::ErrorStatus es = AcDbEntity::dwgInFields(filer);
  if (es != Acad::eOk) return es;
  return hostdb::readLineFields(filer, &mStart, &mEnd);
}
