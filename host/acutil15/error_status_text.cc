// The name of each status value, as a module prints it.
#include "acadstrc.h"
#include "acrx15/strict.h"

namespace {
const char* statusText(Acad::ErrorStatus status) {
  switch (status) {
// The case label and its text come from one argument, so they cannot differ: HOST_STATUS(eOk)
// becomes case Acad::eOk with return "eOk".
#define HOST_STATUS(name) \
  case Acad::name:        \
    return #name;
    // A status left out of this list still compiles and gets the fallback text; one listed twice
    // is a duplicate case and does not compile.
    HOST_STATUS(eOk)
    HOST_STATUS(eNotImplementedYet)
    HOST_STATUS(eNotApplicable)
    HOST_STATUS(eNullObjectPointer)
    HOST_STATUS(eInvalidInput)
    HOST_STATUS(eKeyNotFound)
    HOST_STATUS(eDuplicateKey)
    HOST_STATUS(eNullObjectId)
    HOST_STATUS(eWasErased)
    HOST_STATUS(eNotOpenForRead)
    HOST_STATUS(eNotOpenForWrite)
    HOST_STATUS(eWasOpenForRead)
    HOST_STATUS(eWasOpenForWrite)
    HOST_STATUS(eWasNotOpen)
    HOST_STATUS(eNotThatKindOfClass)
    HOST_STATUS(eNotInDatabase)
    HOST_STATUS(eAlreadyInDb)
    HOST_STATUS(eWrongDatabase)
    HOST_STATUS(eOutOfMemory)
    HOST_STATUS(eIteratorDone)
    HOST_STATUS(eFilerError)
    HOST_STATUS(eUnknownHandle)
    HOST_STATUS(eHandleInUse)
    HOST_STATUS(eSelfReference)
    HOST_STATUS(eNoDatabase)
    HOST_STATUS(eWrongObjectType)
    HOST_STATUS(eInvalidIndex)
    HOST_STATUS(eNotAnEntity)
    HOST_STATUS(eBadDxfSequence)
    HOST_STATUS(eCannotScaleNonUniformly)
    HOST_STATUS(eDegenerateGeometry)
    HOST_STATUS(eWasAlreadyClosed)
    HOST_STATUS(eCannotBeErasedByCaller)
    HOST_STATUS(eOnLockedLayer)
#undef HOST_STATUS
  }
  // Reached by a value without a case above. With no default label, a compiler can warn of an
  // enumerator that has none.
  return "Unknown error status";
}
}  // namespace

// The text is the host's own: lent, never the caller's to free.
const char* acadErrorStatusText(Acad::ErrorStatus status) {
  const char* text = statusText(status);
  // Lent on each call, the fallback text included, so that a module's attempt to free it can be
  // reported; the text is a string literal, not heap memory.
  hoststrict::lend(text, "the text of a status");
  return text;
}
