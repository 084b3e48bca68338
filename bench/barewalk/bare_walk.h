// The floor of the proxy cleaner: every open and close that cleaning a drawing
// makes, with nothing changed, so that the cleaner's own cost can be told apart
// from the cost of reaching the objects.
#pragma once
#include "dbidar.h"

class AcDbDictionary;
class AcDbBlockTable;

namespace barewalk {

// Opens every entry below the dictionary, depth first, and lists the proxy objects.
void walkDictionary(const AcDbDictionary* dict, AcDbObjectIdArray& proxyObjectIds);
// Opens every block table record and every entity in it, and lists the proxy entities.
void walkBlockTable(const AcDbBlockTable* table, AcDbObjectIdArray& proxyEntityIds);
// Opens each listed object for read again and closes it, as the cleaner's passes do.
void reopenEach(const AcDbObjectIdArray& ids);

// The command: the whole walk over the working database.
void bareWalkCommand();

}  // namespace barewalk
