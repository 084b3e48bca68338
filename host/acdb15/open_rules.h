// The rules of opening and writing drawing objects. Stand-in only.
#pragma once
#include "dbmain.h"

namespace hostdb {

// Opens the object of an id as the host does: several reads at once, a write only
// alone, no write on a locked layer, erased objects only when asked. faultOp names
// the operation a fault may make fail (null: none); its targets are the object's.
Acad::ErrorStatus openObject(AcDbObject*& out, AcDbObjectId id, AcDb::OpenMode mode,
                             bool openErased, const char* faultOp);
// True for an entity whose layer is locked.
bool onLockedLayer(const AcDbObject* o);
// Reports a write to an object of a database that is not open for write.
void checkWrite(const AcDbObject* o, const char* operation);

// Opens an object for the host's own reading (saving, class conversion) whatever
// its state, and closes it again.
struct HostReadOpen {
  explicit HostReadOpen(AcDbObject* o);
  ~HostReadOpen();
  AcDbObject* object;
  bool counted;
};

}  // namespace hostdb
