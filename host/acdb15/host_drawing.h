// The drawing the host opened and works on, as opposed to the side databases a
// module makes: a module may swap the working database for a while, but never sets
// it to none, and never deletes the host's drawing (the host keeps it whole and
// reports the delete). Stand-in only.
#pragma once

class AcDbDatabase;

namespace hostdb {

// The host's drawing (null: none yet, or the run is closing it).
void setHostDrawing(AcDbDatabase* db);
AcDbDatabase* hostDrawing();

// Called by ~AcDbDatabase: true when db is the host's drawing and module code is
// deleting it. The violation is reported and the destructor leaves it alone;
// AcDbDatabase::operator delete then gives it its identity back instead of freeing
// it, so that the host goes on with it.
// state is the drawing's own state, which the destructor leaves alone.
bool keepFromModuleDelete(AcDbDatabase* db, void* state);
// Called by AcDbDatabase::operator delete: the state of p when p is the drawing
// kept (and forgets it), else null.
void* takeKeptDrawing(const void* p);

}  // namespace hostdb
