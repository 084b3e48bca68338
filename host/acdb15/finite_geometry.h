// Checks that keep non-numbers out of the drawing when geometry is moved.
// Stand-in only.
#pragma once
#include "gemat3d.h"

namespace hostdb {

bool isFinite(const AcGeMatrix3d& m);  // every entry
bool isFinite(const AcGePoint3d& p);
bool isFinite(const AcGeVector3d& v);
// The unit vector of v; false when v has no direction (zero, tiny or not finite).
bool unitOf(const AcGeVector3d& v, AcGeVector3d* unit);

}  // namespace hostdb
