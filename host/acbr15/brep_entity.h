// Boundary representation entities that the assembly module hands out. Stand-in
// only.
#pragma once
#include <string>

#include "brentity.h"

namespace hostbr {

// A new (tracked) entity for the whole of the entity id, as the path
// (id, kNullSubentType, 0); its faults, and those of the representations and
// edges taken from it, also answer to the target component.
AcBrEntity* newComponentBrep(AcDbObjectId entity, const std::string& component);

}  // namespace hostbr
