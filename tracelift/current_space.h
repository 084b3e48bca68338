// Appending a new entity to the block of the drawing's current space.
#pragma once
#include "dbmain.h"

// Appends entity, which is in no database, to "*Model_Space" or "*Paper_Space" of
// the working drawing. 0: the entity is in the drawing, still open for the caller
// to close, and outId names it. 3: a null entity, nothing opened. Any other value
// is the failing host call's status, and the entity is still the caller's.
Acad::ErrorStatus appendToCurrentSpace(AcDbObjectId& outId, AcDbEntity* entity);
// The same without the new id.
Acad::ErrorStatus appendToCurrentSpace(AcDbEntity* entity);
