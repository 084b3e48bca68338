// The commands of misuse_objects: drawing objects put where they do not belong and
// things a module leaves behind. Shared helpers of its files.
#pragma once
#include "acadstrc.h"
#include "dbid.h"

class AcDbDatabase;
class AcDbBlockTableRecord;
class AcDbDictionary;

namespace misuse {

AcDbDatabase* drawing();
// Model space or the named objects dictionary open for write; null when that fails.
AcDbBlockTableRecord* openModelSpace();
AcDbDictionary* openNamedObjects();
// A circle appended to model space and closed; a null id when that fails.
AcDbObjectId addCircle();
// Compares a status the host gave with the one it must give: a wrong answer is said on
// standard error, which the catalogue's case then sees.
void expectStatus(const char* command, const char* call, Acad::ErrorStatus got,
                  Acad::ErrorStatus wanted);

// placement.cc
void stackAppendCommand();
void wrongTableCommand();
void entityInDictionaryCommand();
void twoKeysCommand();
void handOverKindsCommand();
void eraseFixedCommand();
// leftovers.cc
void cyclicXDataCommand();
void sideDatabaseCommand();
void iteratorAfterCloseCommand();
void serviceLeftCommand();
void copySelfCommand();

}  // namespace misuse
