// Status values of the boundary representation library. 0 is success.
#pragma once

namespace AcBr {
// Every int is a valid value: a fault may hand back any status.
enum ErrorStatus : int {
  eOk = 0,
  eNotImplementedYet = 1,
  eNullObjectPointer = 3,
  eInvalidInput = 4,      // a path that names no entity with a boundary representation
  eNullObjectId = 7,
  eWasErased = 8,
  eNotInDatabase = 15,
  eWrongObjectType = 25,  // the path's entity has no boundary representation
  eUninitialisedObject = 3001,  // no path set, or a traverser without a representation
  eMissingSubentity = 3002,     // the entity has no such face, edge or vertex
  eTraversalDone = 3003,        // the traverser has run past the last element
};
}  // namespace AcBr
