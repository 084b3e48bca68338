// The edges of solids, bodies and regions, for the boundary representation
// library and the drawing's picture. Stand-in only.
#pragma once
#include "dbmain.h"
#include "dbsubeid.h"

namespace hostdb {

// The number of edges of a solid, body or region (edge indexes 1..n in traversal
// order); -1 for any other entity.
int solidEdgeCount(const AcDbEntity* e);

// A new curve entity (line, arc or circle), not in a database, that copies edge
// index (1-based) of a solid, body or region, with the owner's layer, colour,
// linetype and visibility; null for another entity or an index out of range. The
// caller adds or deletes it. subentPtr makes its wires with it.
AcDbEntity* makeSolidEdgeCurve(const AcDbEntity* owner, Adesk::GsMarker index);

}  // namespace hostdb
