// Copying the edges of a boundary representation as curve entities into the
// current space.
#pragma once
#include "brbrep.h"
#include "gemat3d.h"
#include "wire_status.h"

// Makes a wire for every edge of brep, places it with transform and appends it to
// the current space. transform maps the coordinates of the entity that owns the
// edges into the current space; a non-uniform scale is normalised in place, so the
// caller passes a copy it does not need afterwards. 0 once the edge loop has run,
// whatever single edges gave; kWireFailed when the traversal cannot start or the
// owning entity cannot be opened.
AmiStatus copyBrepEdgeWires(const AcBrBrep& brep, AcGeMatrix3d& transform);
