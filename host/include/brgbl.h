/// \file
/// Status values of the boundary representation library. 0 is success.
#pragma once

/// The boundary representation library's status values.
namespace AcBr {
/// What a call of the boundary representation library gives back. Every int is a
/// valid value: a fault may hand back any status.
enum ErrorStatus : int {
  eOk = 0,                      ///< success
  eNotImplementedYet = 1,       ///< given by no call of this host
  eNullObjectPointer = 3,       ///< an element already deleted (a contract violation)
  eInvalidInput = 4,            ///< a path that names no entity with a boundary representation, or a subentity the element cannot be (a face, a vertex)
  eNullObjectId = 7,            ///< the path's entity id is null
  eWasErased = 8,               ///< the path's entity is erased or deleted
  eNotInDatabase = 15,          ///< the path's entity is in no database
  eWrongObjectType = 25,        ///< the path's entity has no boundary representation
  eUninitialisedObject = 3001,  ///< no path set, or a traverser without a representation
  eMissingSubentity = 3002,     ///< the entity has no such face, edge or vertex
  eTraversalDone = 3003,        ///< the traverser has run past the last element
};
}  // namespace AcBr
