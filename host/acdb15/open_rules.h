// The rules of opening and writing drawing objects. Stand-in only.
#pragma once
#include "acdb15/object_state.h"
#include <string>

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
// A change to db while it is saved: reported, and refused with eWasOpenForRead
// (the host holds the whole drawing open for read); eOk when db is not saving.
Acad::ErrorStatus refuseWhileSaving(AcDbDatabase* db, const char* operation,
                                    const std::string& object);
// The same for an object, described only when the change is refused: opening and
// adding objects is the hot path, and describing one costs allocations.
Acad::ErrorStatus refuseWhileSaving(AcDbDatabase* db, const char* operation,
                                    const AcDbObject* object);
// True for an entity whose layer is locked.
bool onLockedLayer(const AcDbObject* o);
// A write to an object of a database that is not open for write, or to one already
// deleted: reported, and the status that refuses it (eOk when the write may go on).
// refuse false: the caller cannot refuse (assertWriteEnabled), so the message
// does not say so.
Acad::ErrorStatus reportWrite(const AcDbObject* o, const char* operation, bool refuse);
inline Acad::ErrorStatus checkWrite(const AcDbObject* o, const char* operation,
                                    bool refuse = true) {
  if (!isDead(o)) {
    AcDbStub* s = stubOf(o);
    if (!s || s->object != o || isWriteOpen(o)) return Acad::eOk;
  }
  return reportWrite(o, operation, refuse);
}
// A read of an object of a database that is not open (closed already, or never
// opened), or of one already deleted: reported. True when the read is sound.
void reportRead(const AcDbObject* o, const char* operation);
inline bool checkRead(const AcDbObject* o, const char* operation) {
  if (!isDead(o) && (!stubOf(o) || isOpen(o))) return true;
  reportRead(o, operation);
  return false;
}
// An id that a setter of o takes names a live object of o's database whose class
// is kind: else the setter refuses it with eWrongObjectType (eNullObjectId for a
// null id, eWrongDatabase for an id of another database, and with a violation of
// operation for an id of a database already deleted).
Acad::ErrorStatus checkIdKind(const AcDbObject* o, const char* operation, AcDbObjectId id,
                              AcRxClass* kind);
// An id of a database already deleted: reported as operation's, and true; it is
// refused and never followed.
bool refuseDeletedDatabase(const char* operation, AcDbObjectId id);

// Opens an object for the host's own reading (saving, class conversion) whatever
// its state, and closes it again.
struct HostReadOpen {
  explicit HostReadOpen(AcDbObject* o);
  ~HostReadOpen();
  AcDbObject* object;
  bool counted;
};

}  // namespace hostdb
