// The fields of a line, a circle and an arc that follow an entity's own, read as
// each of those classes reads them. The edges of solids, bodies and regions are
// read through the same functions, so that an edge is checked as the curve of its
// kind is, without a curve made for it. Stand-in only.
#pragma once
#include "dbfiler.h"
#include "gepnt3d.h"
#include "gevec3d.h"

namespace hostdb {

Acad::ErrorStatus readLineFields(AcDbDwgFiler* filer, AcGePoint3d* start, AcGePoint3d* end);
// curve names what is read in a refusal ("a circle", "an edge"; circular_fields.h).
Acad::ErrorStatus readCircleFields(AcDbDwgFiler* filer, AcGePoint3d* center, double* radius,
                                   AcGeVector3d* normal, const char* curve);
Acad::ErrorStatus readArcFields(AcDbDwgFiler* filer, AcGePoint3d* center, double* radius,
                                double* startAngle, double* endAngle, AcGeVector3d* normal,
                                const char* curve);

}  // namespace hostdb
