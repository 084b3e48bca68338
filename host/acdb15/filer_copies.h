// The texts a filer's readString hands out. A module's class owns each one and
// gives it back with free, as a getName(char*&) copy: the host tracks it until
// then, and the object it was read for holding it when it goes is a violation.
// The host's own classes read through readOwnString, whose copy is not tracked.
#pragma once
#include "acadstrc.h"

class AcDbDwgFiler;
class AcDbObject;

namespace hostdb {

Acad::ErrorStatus readOwnString(AcDbDwgFiler* filer, char** value);
// From a filer's readString: tracks text, read for subject (a copy filer's, read
// for no known object, is not tracked), unless the host itself is reading.
void trackReadCopy(const char* text, const AcDbObject* subject);
// From a filer's writeString: true, with a violation, when text is a copy the
// module already gave back (its bytes are no longer the module's).
bool writesGivenBack(const char* text, const AcDbObject* subject);

}  // namespace hostdb
