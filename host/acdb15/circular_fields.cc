// The centre, radius and normal of a circle or an arc.
#include "acdb15/circular_fields.h"

#include <cmath>
#include <cstdio>

#include "acdb15/drawing_filer.h"

namespace hostdb {

// Moves, writes and reads the values that place a circular curve. Each fileField call names the
// value that the next read or write handles, so the two must stay paired and in the same order.
// The rule that a radius is above 0 applies only when drawingFiler finds a DrawingFiler behind the
// filer.
void transformCenterRadius(const AcGeMatrix3d& xform, AcGePoint3d* center, double* radius) {
  *center = xform * *center;
  *radius *= xform.scale();
}

void writeCenterRadius(AcDbDwgFiler* filer, const AcGePoint3d& center, double radius) {
  // One that is not finite is the number check's to refuse, as any number's.
  DrawingFiler* df = drawingFiler(filer);
  // A radius of 0 or -2 fails the save here; NaN and infinity are left to the number check.
  if (df && !df->reading() && std::isfinite(radius) && !(radius > 0)) {
    char number[32];
    std::snprintf(number, sizeof number, "%.17g", radius);
    // Recording the failure does not end the function: both fields are still written below.
    df->fail(nullptr, std::string("\"radius\" cannot be saved: a radius of ") + number +
                          ", which must be greater than 0");
  }
  fileField(filer, "center");
  filer->writePoint3d(center);
  fileField(filer, "radius");
  filer->writeDouble(radius);
}

Acad::ErrorStatus readCenterRadius(AcDbDwgFiler* filer, AcGePoint3d* center, double* radius,
                                   const char* curve) {
  Acad::ErrorStatus es;
  fileField(filer, "center");
  if ((es = filer->readPoint3d(center)) != Acad::eOk) return es;
  fileField(filer, "radius");
  if ((es = filer->readDouble(radius)) != Acad::eOk) return es;
  DrawingFiler* df = drawingFiler(filer);
  // The negated test catches NaN as well as 0 and negative values.
  if (df && df->reading() && !(*radius > 0)) {
    const hjson::Node* r = df->getValue("radius");
    // Points at the radius value if the entry has one, otherwise at the entry itself.
    df->fail(r ? r : df->entry(), std::string("the radius of ") + curve + " must be greater than 0");
    return df->filerStatus();
  }
  return Acad::eOk;
}

Acad::ErrorStatus writeNormal(AcDbDwgFiler* filer, const AcGeVector3d& normal) {
  fileField(filer, "normal");
  return filer->writePoint3d(AcGePoint3d(normal.x, normal.y, normal.z));
}

Acad::ErrorStatus readNormal(AcDbDwgFiler* filer, AcGeVector3d* normal) {
  Acad::ErrorStatus es;
  // Starts from the present normal, which therefore survives a read that stores nothing.
  AcGePoint3d n(normal->x, normal->y, normal->z);
  fileField(filer, "normal", Field::kNonZeroVector);
  if ((es = filer->readPoint3d(&n)) != Acad::eOk) return es;
  if (!n.asVector().isZeroLength()) *normal = normalAsRead(n.asVector());
  return Acad::eOk;
}

}  // namespace hostdb
