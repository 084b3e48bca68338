// The rules of opening and writing drawing objects. Stand-in only.
#pragma once
#include "dbmain.h"

namespace hostdb {

// Opens the object of an id as the host does: several reads at once, a write only
// alone, no write on a locked layer, erased objects only when asked. faultOp names
// the operation a fault may make fail (null: none); its targets are the object's.
Acad::ErrorStatus openObject(AcDbObject*& out, AcDbObjectId id, AcDb::OpenMode mode,
                             bool openErased, const char* faultOp);
// The object opened as o when it is a T; else closes o again and gives null.
template <class T, class From>
T* castOrClose(From* o) {
  T* t = T::cast(o);
  if (!t) o->close();
  return t;
}
// Opens the object of id into out as a T (null when it is not one, and closed
// again: wrongKind). No fault applies.
template <class T>
Acad::ErrorStatus openAs(T*& out, AcDbObjectId id, AcDb::OpenMode mode, bool openErased,
                         Acad::ErrorStatus wrongKind) {
  AcDbObject* o = nullptr;
  Acad::ErrorStatus es = openObject(o, id, mode, openErased, nullptr);
  if (es != Acad::eOk) return es;
  out = castOrClose<T>(o);
  return out ? Acad::eOk : wrongKind;
}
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
