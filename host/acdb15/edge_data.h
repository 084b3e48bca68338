// The edges of a solid, body or region: plain curves in the entity's own
// coordinates, in traversal order, and how they are filed. Stand-in only.
#pragma once
#include <vector>

#include "dbbody.h"
#include "dbregion.h"
#include "dbsol3d.h"
#include "dbsubeid.h"
#include "gemat3d.h"

namespace hostdb {

struct SolidEdge {
  enum Kind { kLine, kCircle, kArc };
  Kind kind = kLine;
  AcGePoint3d start, end;  // a line
  AcGePoint3d center;      // a circle or an arc
  AcGeVector3d normal{0, 0, 1};
  double radius = 0, startAngle = 0, endAngle = 0;
};

struct EdgeData {
  std::vector<SolidEdge> edges;

  // The edge data of a solid, body or region (null for any other entity).
  static EdgeData* of(const AcDbEntity* e);

  // The drawing file's "edges" list, or a plain item stream for other filers.
  Acad::ErrorStatus fileOut(AcDbDwgFiler* filer) const;
  // Replaces the edges only when all of them were read.
  Acad::ErrorStatus fileIn(AcDbDwgFiler* filer);
  // Every edge moved by the transform, or none: a failing status.
  Acad::ErrorStatus transform(const AcGeMatrix3d& xform);
};

// What the three classes' subentPtr and transformBy do. typeName is the file's
// name of the owner's type, a fault's target besides its handle.
AcDbEntity* edgeSubentPtr(const AcDbEntity* owner, const AcDbFullSubentPath& path);
Acad::ErrorStatus transformEdges(AcDbEntity* owner, const char* typeName,
                                 const AcGeMatrix3d& xform);

// A new curve entity, not in a database, of one edge's geometry.
AcDbEntity* newEdgeCurve(const SolidEdge& edge);
// The geometry of a line, circle or arc; false for any other entity.
bool edgeOfCurve(const AcDbEntity* curve, SolidEdge* edge);

}  // namespace hostdb
