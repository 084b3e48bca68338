// Closing the working drawing when the process is about to end. Stand-in only.
#pragma once

class AcDbDatabase;

namespace hostdb {

// The objects of module classes are destroyed now, by their own destructors, while
// their modules are still mapped. The host's own objects hold nothing but memory:
// in a normal build the end of the process gives it back in one go (destroying
// them one by one costs as much as a command on a large drawing); under the
// sanitizers the drawing is destroyed whole, so that the memory and leak checks
// still see every object go. Either way the drawing is no longer the working one
// and no later class deletion looks into it.
void closeDatabaseAtExit(AcDbDatabase* db);

// After the drawing is closed and the modules have had their unload message: each
// side database still alive was made by a module and never deleted, a violation.
// They are left to the end of the process (their objects may hold module code).
void reportSideDatabasesLeft();

}  // namespace hostdb
