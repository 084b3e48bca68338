// Opening by id, locked layers and the write check.
#include "acdb15/open_rules.h"

#include "acdb15/fault_hooks.h"
#include "acdb15/object_state.h"
#include "acdb15/object_tracking.h"
#include "acrx15/strict.h"
#include "dbsymtb.h"

namespace hostdb {

bool onLockedLayer(const AcDbObject* o) {
  const AcDbEntity* e = AcDbEntity::cast(o);
  if (!e) return false;
  AcDbObject* layer = objectOf(AcDbObjectState::layer(e));
  const AcDbLayerTableRecord* rec = AcDbLayerTableRecord::cast(layer);
  return rec && rec->isLocked();
}

Acad::ErrorStatus openObject(AcDbObject*& out, AcDbObjectId id, AcDb::OpenMode mode,
                             bool openErased, const char* faultOp) {
  AcDbStub* s = id.stub();
  if (!s) return Acad::eNullObjectId;
  AcDbObject* o = s->object;
  if (!o) return Acad::eUnknownHandle;
  Acad::ErrorStatus es;
  if (faultOp && statusFault(faultOp, o, &es)) return es;
  if (isDead(o)) return Acad::eWasErased;
  if (isErasedFlag(o) && !openErased) return Acad::eWasErased;
  if (isWriteOpen(o)) return Acad::eWasOpenForWrite;
  if (mode == AcDb::kForWrite) {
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

void checkWrite(const AcDbObject* o, const char* operation) {
  if (isDead(o)) {
    hoststrict::violation(operation, describe(o), "write to an object already deleted");
    return;
  }
  AcDbStub* s = stubOf(o);
  if (s && s->object == o && !isWriteOpen(o))
    hoststrict::violation(operation, describe(o), "write to an object that is not open for write");
}

HostReadOpen::HostReadOpen(AcDbObject* o) : object(o), counted(!isWriteOpen(o)) {
  if (counted) ++AcDbObjectState::readers(o);
}

HostReadOpen::~HostReadOpen() {
  if (counted) --AcDbObjectState::readers(object);
}

}  // namespace hostdb
