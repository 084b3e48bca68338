// What a circle and an arc share: the plane they lie in, placed by a centre, a
// radius and a normal, and how those are moved and filed. Stand-in only.
#pragma once
#include "dbfiler.h"
#include "gemat3d.h"

namespace hostdb {

// Moves the centre and scales the radius; the caller has checked that the
// transform scales uniformly. The normal is each curve's own.
void transformCenterRadius(const AcGeMatrix3d& xform, AcGePoint3d* center, double* radius);

// The centre and radius, filed first. The drawing file holds only a radius above
// 0: its read refuses one that is missing, 0 or less, naming the curve ("a
// circle", "an arc", "an edge"), and a save of one refuses the save, naming the
// object and the field. Other filers (copies) take any radius.
void writeCenterRadius(AcDbDwgFiler* filer, const AcGePoint3d& center, double radius);
Acad::ErrorStatus readCenterRadius(AcDbDwgFiler* filer, AcGePoint3d* center, double* radius,
                                   const char* curve);

// The normal, filed last; a zero normal read is refused and keeps the old one.
Acad::ErrorStatus writeNormal(AcDbDwgFiler* filer, const AcGeVector3d& normal);
Acad::ErrorStatus readNormal(AcDbDwgFiler* filer, AcGeVector3d* normal);

}  // namespace hostdb
