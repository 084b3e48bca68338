// The current space of a drawing: "*Model_Space" when the tile mode is on or the
// viewport CVPORT is not 1, else "*Paper_Space". Stand-in only.
#pragma once
#include <string>

#include "dbid.h"

class AcDbDatabase;

namespace hostacad {

std::string currentSpaceName(const AcDbDatabase* db);
// The current space's block record; null id when the drawing has none.
AcDbObjectId currentSpaceId(AcDbDatabase* db);

}  // namespace hostacad
