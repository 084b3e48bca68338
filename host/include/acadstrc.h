// The host's status values. 0 is success; every other value names a failure.
#pragma once

namespace Acad {
// Of a fixed type, so that any status a host or a fault gives is a valid value.
enum ErrorStatus : int {
  eOk = 0,
  eNotImplementedYet = 1,
  eNotApplicable = 2,
  eNullObjectPointer = 3,  // a null entity or object was passed
  eInvalidInput = 4,
  eKeyNotFound = 5,
  eDuplicateKey = 6,
  eNullObjectId = 7,
  eWasErased = 8,
  eNotOpenForRead = 9,
  eNotOpenForWrite = 10,
  eWasOpenForRead = 11,
  eWasOpenForWrite = 12,
  eWasNotOpen = 13,
  eNotThatKindOfClass = 14,
  eNotInDatabase = 15,
  eAlreadyInDb = 16,
  eWrongDatabase = 17,
  eOutOfMemory = 18,
  eIteratorDone = 19,
  eFilerError = 20,
  eUnknownHandle = 21,
  eHandleInUse = 22,
  eSelfReference = 23,
  eNoDatabase = 24,
  eWrongObjectType = 25,
  eInvalidIndex = 26,
  eNotAnEntity = 27,
  eBadDxfSequence = 28,
  eCannotScaleNonUniformly = 29,  // an arc or circle under a transform that is not uniform
  eDegenerateGeometry = 30,
  eWasAlreadyClosed = 31,
  eCannotBeErasedByCaller = 32,
  eOnLockedLayer = 87,  // the entity's layer is locked
};
}  // namespace Acad

// Text of a status: its name, for example "eOnLockedLayer". Unknown values give
// "Unknown error status".
const char* acadErrorStatusText(Acad::ErrorStatus status);
