/// \file
/// The host's status values. 0 is success; every other value names a failure.
#pragma once

/// The host's status values.
namespace Acad {
/// What a call of the drawing database or the command stack gives back. Of a fixed
/// type, so that any status a host or a fault (`--fault OPERATION=STATUS`) gives is a
/// valid value. The values marked "given by no call" come only from a fault.
enum ErrorStatus : int {
  eOk = 0,                  ///< success
  eNotImplementedYet = 1,   ///< given by no call of this host
  eNotApplicable = 2,       ///< the call has no meaning for this object (a plain entity's explode)
  eNullObjectPointer = 3,   ///< a null entity or object was passed
  eInvalidInput = 4,        ///< a value the call cannot take (a null or empty name, a non-finite number, an object not made with new)
  eKeyNotFound = 5,         ///< no entry or record of that name
  eDuplicateKey = 6,        ///< the name is taken already
  eNullObjectId = 7,        ///< a null id was passed
  eWasErased = 8,           ///< the object is erased, or already deleted
  eNotOpenForRead = 9,      ///< `upgradeOpen` of an object that is not open
  eNotOpenForWrite = 10,    ///< a write to an object not open for write: refused
  eWasOpenForRead = 11,     ///< the object is open for read elsewhere, or the drawing is being saved
  eWasOpenForWrite = 12,    ///< the object is open for write already
  eWasNotOpen = 13,         ///< a close of an object that is not open
  eNotThatKindOfClass = 14, ///< the object is not of the class asked for
  eNotInDatabase = 15,      ///< the object is not in a database
  eAlreadyInDb = 16,        ///< the object is in a database already (or held under another key)
  eWrongDatabase = 17,      ///< an id of another database, or of one already deleted
  eOutOfMemory = 18,        ///< the memory ran out
  eIteratorDone = 19,       ///< the iterator is at its end
  eFilerError = 20,         ///< a filer could not read or write an item
  eUnknownHandle = 21,      ///< no object of that handle
  eHandleInUse = 22,        ///< a handle taken already (the reader's: two objects of one handle)
  eSelfReference = 23,      ///< an object was handed over to itself
  eNoDatabase = 24,         ///< the container is in no database
  eWrongObjectType = 25,    ///< an object of a kind the container or setter does not take
  eInvalidIndex = 26,       ///< given by no call of this host
  eNotAnEntity = 27,        ///< the object is not an entity
  eBadDxfSequence = 28,     ///< given by no call of this host
  eCannotScaleNonUniformly = 29,  ///< an arc or circle under a transform that is not uniform
  eDegenerateGeometry = 30,       ///< the result would have no direction or size
  eWasAlreadyClosed = 31,         ///< given by no call of this host
  eCannotBeErasedByCaller = 32,   ///< an object the drawing cannot do without (a table, layer "0", model space)
  eOnLockedLayer = 87,            ///< the entity's layer is locked
};
}  // namespace Acad

/// Text of a status: its name, for example "eOnLockedLayer". Unknown values give
/// "Unknown error status". The text is lent: never freed (\ruletable, case
/// `misuse/handout: a record's lent name deleted`).
const char* acadErrorStatusText(Acad::ErrorStatus status);
