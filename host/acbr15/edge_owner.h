// The entity that owns a representation's edges: a 3D solid, body or region of a
// database. Stand-in only.
#pragma once
#include "brgbl.h"
#include "dbid.h"

namespace hostbr {

// Reads the number of edges of the entity that id names, opening it for read the
// host's own way (no fault applies, and it works while a module holds it open).
// eNullObjectId, eNotInDatabase, eWasErased or eWrongObjectType when it cannot.
AcBr::ErrorStatus edgeOwnerCount(AcDbObjectId id, int* count);

}  // namespace hostbr
