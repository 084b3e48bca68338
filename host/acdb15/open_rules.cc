// Opening by id, locked layers and the write check.
#include "acdb15/open_rules.h"

#include "acdb15/database_data.h"
#include "acdb15/fault_hooks.h"
#include "acdb15/object_state.h"
#include "acdb15/object_tracking.h"
#include "acrx15/strict.h"
#include "dbsymtb.h"

namespace hostdb {

Acad::ErrorStatus refuseWhileSaving(AcDbDatabase* db, const char* operation,
                                    const std::string& object) {
  if (!db || !db->data()->saving) return Acad::eOk;
  hoststrict::violation(operation, object,
                        "change to the drawing while it is saved; refused, nothing changed");
  return Acad::eWasOpenForRead;
}

Acad::ErrorStatus refuseWhileSaving(AcDbDatabase* db, const char* operation,
                                    const AcDbObject* object) {
  // Tests the state itself before calling the other overload, which tests it again, so describe
  // runs only for a refusal.
  if (!db || !db->data()->saving) return Acad::eOk;
  return refuseWhileSaving(db, operation, describe(object));
}

// False too for anything that is not an entity, and when the layer id leads to no layer record.
bool onLockedLayer(const AcDbObject* o) {
  const AcDbEntity* e = AcDbEntity::cast(o);
  if (!e) return false;
  AcDbObject* layer = objectOf(AcDbObjectState::layer(e));
  const AcDbLayerTableRecord* rec = AcDbLayerTableRecord::cast(layer);
  return rec && AcDbObjectState::locked(rec);
}

// The refusals come first and the state changes last, so a failed open leaves out, the reader
// count and the write flag as they were.
Acad::ErrorStatus openObject(AcDbObject*& out, AcDbObjectId id, AcDb::OpenMode mode,
                             bool openErased, const char* faultOp) {
  AcDbStub* s = id.stub();
  if (!s) return Acad::eNullObjectId;
  if (refuseDeletedDatabase("acdbOpenObject", id)) return Acad::eWrongDatabase;
  AcDbObject* o = s->object;
  if (!o) return Acad::eUnknownHandle;
  Acad::ErrorStatus es;
  // Asked once the object is known, since a fault is matched against it, and before the state
  // checks, so its status wins over theirs.
  if (faultOp && statusFault(faultOp, o, &es)) return es;
  // openErased does not help here: it admits an object flagged erased, never a deleted one.
  if (isDead(o)) return Acad::eWasErased;
  if (isErasedFlag(o) && !openErased) return Acad::eWasErased;
  // Stands before the mode test because an open for write shuts out readers as well as writers.
  if (isWriteOpen(o)) return Acad::eWasOpenForWrite;
  if (mode == AcDb::kForWrite) {
    if (Acad::ErrorStatus refused = refuseWhileSaving(s->database(), "open for write", o))
      return refused;
    // With two readers the count is 2: a third read makes it 3, while a write is refused until it
    // is back at 0.
    if (AcDbObjectState::readers(o) > 0) return Acad::eWasOpenForRead;
    if (onLockedLayer(o)) return Acad::eOnLockedLayer;
    AcDbObjectState::set(o, kOpenForWrite, true);
  } else {
    ++AcDbObjectState::readers(o);
  }
  noteOpened(o);
  out = o;
  return Acad::eOk;
}

// The slow half of checkWrite: the write is refused and reported.
Acad::ErrorStatus reportWrite(const AcDbObject* o, const char* operation, bool refuse) {
  const char* refused = refuse ? "; refused, nothing changed" : "";
  if (isDead(o)) {
    hoststrict::violation(operation, describe(o),
                          std::string("write to an object already deleted") + refused);
    return Acad::eWasErased;
  }
  AcDbStub* s = stubOf(o);
  // An object without a stub, or whose stub names another object, is not held to the open rules.
  if (!s || s->object != o || isWriteOpen(o)) return Acad::eOk;
  // A write open has returned above, so isOpen can only mean open for read here.
  hoststrict::violation(operation, describe(o),
                        std::string(isOpen(o) ? "write to an object open for read"
                                              : "write to an object that is not open") +
                            refused);
  return Acad::eNotOpenForWrite;
}

void reportRead(const AcDbObject* o, const char* operation) {
  hoststrict::violation(operation, describe(o),
                        isDead(o) ? "read of an object already deleted"
                                  : "read of an object that is not open");
}

bool refuseDeletedDatabase(const char* operation, AcDbObjectId id) {
  // A null id is let through first; of the others, the one without a database is the one refused.
  if (id.isNull() || id.database()) return false;
  hoststrict::violation(operation, "id of handle " + handleText(id.handle()),
                        "an id of a database already deleted; refused");
  return true;
}

Acad::ErrorStatus checkIdKind(const AcDbObject* subject, const char* operation, AcDbObjectId id,
                              AcRxClass* kind) {
  if (id.isNull()) return Acad::eNullObjectId;
  if (refuseDeletedDatabase(operation, id)) return Acad::eWrongDatabase;
  AcDbDatabase* db = subject->database();
  // A subject not yet in a database has nothing to compare with, so an id of any live database
  // passes.
  if (db && id.database() != db) return Acad::eWrongDatabase;
  AcDbObject* o = objectOf(id);
  // An id with no object behind it also gives eWrongObjectType.
  return o && o->isKindOf(kind) ? Acad::eOk : Acad::eWrongObjectType;
}

// An object open for write gets no reader added, so the write flag and a reader count do not mix.
HostReadOpen::HostReadOpen(AcDbObject* o) : object(o), counted(!isWriteOpen(o)) {
  if (counted) ++AcDbObjectState::readers(o);
}

HostReadOpen::~HostReadOpen() {
  // Goes by what the constructor did, not by the present state, so the count stays balanced; the
  // object must outlive this guard.
  if (counted) --AcDbObjectState::readers(object);
}

}  // namespace hostdb
