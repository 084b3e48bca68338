// The fields of lines, circles and arcs after the entity's own.
#include "acdb15/curve_fields.h"

#include "acdb15/circular_fields.h"
#include "acdb15/drawing_filer.h"

namespace hostdb {

// Reads the values that define a line, a circle or an arc from a filer, in a fixed order, straight
// into the caller's variables. Each fileField call names the field that the next read takes. The
// first status other than eOk ends the function, so the outputs after the failed one are not
// written here.
Acad::ErrorStatus readLineFields(AcDbDwgFiler* filer, AcGePoint3d* start, AcGePoint3d* end) {
  Acad::ErrorStatus es;
  fileField(filer, "start");
  if ((es = filer->readPoint3d(start)) != Acad::eOk) return es;
  fileField(filer, "end");
  return filer->readPoint3d(end);
}

Acad::ErrorStatus readCircleFields(AcDbDwgFiler* filer, AcGePoint3d* center, double* radius,
                                   AcGeVector3d* normal, const char* curve) {
  Acad::ErrorStatus es;
  if ((es = readCenterRadius(filer, center, radius, curve)) != Acad::eOk) return es;
  return readNormal(filer, normal);
}

// The two angles lie between the radius and the normal, so an arc cannot be read as a circle
// followed by its angles.
Acad::ErrorStatus readArcFields(AcDbDwgFiler* filer, AcGePoint3d* center, double* radius,
                                double* startAngle, double* endAngle, AcGeVector3d* normal,
                                const char* curve) {
  Acad::ErrorStatus es;
  if ((es = readCenterRadius(filer, center, radius, curve)) != Acad::eOk) return es;
  fileField(filer, "startAngle");
  if ((es = filer->readDouble(startAngle)) != Acad::eOk) return es;
  fileField(filer, "endAngle");
  if ((es = filer->readDouble(endAngle)) != Acad::eOk) return es;
  return readNormal(filer, normal);
}

}  // namespace hostdb
