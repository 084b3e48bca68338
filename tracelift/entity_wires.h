// Entity dispatch: the wires of one entity, by its class.
#pragma once
#include "dbmain.h"
#include "gemat3d.h"
#include "wire_status.h"

// Bodies, 3D solids and regions give their edges as wires; block references are
// followed into their blocks, each block transform composed on the right of
// transform; any other entity gives nothing and 0. entity is open for read and
// stays the caller's. transform maps entity's coordinates into the current space.
AmiStatus copyEntityWires(AcDbEntity* entity, AcGeMatrix3d transform);
