// AcDbObject: identity, the open rules, erase, hand-over, extended data and the
// filing of the data every object has.
#include <cstring>

#include "acdb15/drawing_values.h"
#include "acdb15/database_data.h"
#include "acdb15/drawing_filer.h"
#include "acdb15/fault_hooks.h"
#include "acdb15/filer_copies.h"
#include "acdb15/object_kinds.h"
#include "acdb15/object_state.h"
#include "acdb15/object_tracking.h"
#include "acdb15/open_rules.h"
#include "acdb15/symbol_tables.h"
#include "acrx15/strict.h"
#include "acutads.h"
#include "dbmain.h"

// Moves the chosen parts, so that the source no longer holds them; a part not chosen stays with
// the source. Where the source has nothing to give, the target keeps what it had.
void AcDbObjectState::moveExtra(AcDbObject* from, AcDbObject* to, bool xdata, bool extDict) {
  AcDbObject::Extra* e = extra(from);
  if (!e) return;
  if (xdata && !e->xdata.empty()) {
    ensureExtra(to).xdata = std::move(e->xdata);
    e->xdata.clear();
  }
  if (extDict && !e->extensionDictionary.isNull()) {
    ensureExtra(to).extensionDictionary = e->extensionDictionary;
    e->extensionDictionary.setNull();
  }
}

namespace {

// The reports of the open rules, out of line so that the rules' usual paths stay short.
[[gnu::cold, gnu::noinline]] void reportBreach(const char* operation, const AcDbObject* o,
                                               const char* what) {
  hoststrict::violation(operation, hostdb::describe(o), what);
}

[[gnu::cold, gnu::noinline]] void reportDeleteInDatabase(const AcDbStub* stub) {
  // The memory stays in the quarantine and the id names a deleted object.
  std::string what = std::string(stub->className ? stub->className : "AcDbObject") + " " +
                     hostdb::handleText(stub->handle);
  hoststrict::violation("delete", what, "delete of an object that is still in the database");
}

}  // namespace

void* AcDbObject::operator new(size_t size) { return hostdb::allocateObject(size); }
void AcDbObject::operator delete(void* p) { hostdb::releaseObject(p); }

AcDbObject::AcDbObject() { hostdb::noteCreated(this); }

AcDbObject::~AcDbObject() {
  hoststrict::ownerGone(this);  // the texts its class kept from readString
  // A second delete is reported and goes no further: the first one already dropped the extra data.
  if (hostdb::isDead(this)) {
    reportBreach("delete", this, "delete of an object already deleted");
    hostdb::noteDestroyed(this);
    return;
  }
  // An object that handOverTo replaced has a null mStub by now, so deleting it is not reported
  // here.
  if (mStub && mStub->object == this) reportDeleteInDatabase(mStub);
  hostdb::noteDestroyed(this);
  AcDbObjectState::dropExtra(this);
}

AcDbObjectId AcDbObject::objectId() const { return AcDbObjectId(mStub); }

AcDbObjectId AcDbObject::ownerId() const {
  hostdb::checkRead(this, "ownerId");
  AcDbObjectId faulted;
  // The fault's id is given in place of the answer; mOwnerId itself does not change.
  if (hostdb::idFault("ownerId", this, &faulted)) return faulted;
  return mOwnerId;
}

Acad::ErrorStatus AcDbObject::setOwnerId(AcDbObjectId ownerId) {
  if (Acad::ErrorStatus refused = hostdb::checkWrite(this, "setOwnerId")) return refused;
  mOwnerId = ownerId;
  return Acad::eOk;
}

void AcDbObject::getAcDbHandle(AcDbHandle& handle) const {
  handle = mStub ? mStub->handle : AcDbHandle();
}

AcDbDatabase* AcDbObject::database() const { return mStub ? mStub->database() : nullptr; }

// Undoes one open: the write open if there is one, else one reader. An object opened for read
// three times needs three closes.
Acad::ErrorStatus AcDbObject::close() {
  if (hostdb::isDead(this)) {
    reportBreach("close", this, "close of an object already deleted");
    return Acad::eWasErased;
  }
  Acad::ErrorStatus faulted = Acad::eOk;
  // Asked before the state changes but returned only at the end, so the object is closed even when
  // the caller is told that the close failed.
  bool isFaulted = hostdb::statusFault("close", this, &faulted);
  if (mFlags & hostdb::kOpenForWrite) {
    mFlags &= ~static_cast<Adesk::UInt32>(hostdb::kOpenForWrite);
  } else if (mReaders > 0) {
    --mReaders;
  } else {
    reportBreach("close", this, "close of an object that is not open");
    return isFaulted ? faulted : Acad::eWasNotOpen;
  }
  // While other readers remain the object still counts as open, so the close is noted only when
  // the last of them goes.
  if (!hostdb::isOpen(this)) hostdb::noteClosed(this);
  return isFaulted ? faulted : Acad::eOk;
}

// Turns the one read open into the write open. The refusals all come before the first change, so a
// failed upgrade leaves the object open for read as it was.
Acad::ErrorStatus AcDbObject::upgradeOpen() {
  Acad::ErrorStatus es;
  if (hostdb::statusFault("upgradeOpen", this, &es)) return es;
  if (hostdb::isDead(this)) return Acad::eWasErased;
  if (!mStub) return Acad::eOk;  // a new object is open for write already
  if (mFlags & hostdb::kOpenForWrite) return Acad::eWasOpenForWrite;
  if (mReaders == 0) return Acad::eNotOpenForRead;
  // The caller's own open is one reader; a count of 2 means that another is still reading what a
  // write would change.
  if (mReaders > 1) return Acad::eWasOpenForRead;
  if (Acad::ErrorStatus refused =
          hostdb::refuseWhileSaving(database(), "upgradeOpen", this))
    return refused;
  if (hostdb::onLockedLayer(this)) return Acad::eOnLockedLayer;
  // The write open replaces the read open and is not added to it, so the caller still owes exactly
  // one close.
  mReaders = 0;
  mFlags |= hostdb::kOpenForWrite;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::downgradeOpen() {
  if (!(mFlags & hostdb::kOpenForWrite)) return Acad::eNotOpenForWrite;
  mFlags &= ~static_cast<Adesk::UInt32>(hostdb::kOpenForWrite);
  // The writer becomes the single reader, so here too one close remains due.
  mReaders = 1;
  return Acad::eOk;
}

// Sets or clears a flag only: the object and its stub stay in place, which is what lets
// erase(false) bring the object back.
Acad::ErrorStatus AcDbObject::erase(bool erasing) {
  Acad::ErrorStatus es;
  if (hostdb::statusFault("erase", this, &es)) return es;
  if (!mStub) return Acad::eNotInDatabase;
  if (Acad::ErrorStatus refused = hostdb::checkWrite(this, "erase")) return refused;
  // Asking for the state the object already has changes nothing: a second erase gives eWasErased,
  // while unerasing an object that is not erased gives eOk.
  if (erasing == hostdb::isErasedFlag(this)) return erasing ? Acad::eWasErased : Acad::eOk;
  if (erasing && hostdb::cannotBeErased(this)) return Acad::eCannotBeErasedByCaller;
  AcDbObjectState::set(this, hostdb::kErased, erasing);
  return Acad::eOk;
}

bool AcDbObject::isErased() const {
  hostdb::checkRead(this, "isErased");
  return (mFlags & hostdb::kErased) != 0;
}
// The open state itself may be asked at any time.
bool AcDbObject::isReadEnabled() const { return !mStub || hostdb::isOpen(this); }
// An object without a stub is in no database and counts as open for write.
bool AcDbObject::isWriteEnabled() const {
  return !mStub || (mFlags & hostdb::kOpenForWrite) != 0;
}
// Goes by the stub alone, so an object that handOverTo has replaced answers true as well.
bool AcDbObject::isNewObject() const { return mStub == nullptr; }

void AcDbObject::assertReadEnabled() const {
  if (hostdb::isDead(this)) {
    reportBreach("assertReadEnabled", this, "read of an object already deleted");
  } else if (mStub && !hostdb::isOpen(this)) {
    reportBreach("assertReadEnabled", this, "read of an object that is not open");
  }
}

void AcDbObject::assertWriteEnabled(bool, bool) { hostdb::checkWrite(this, "assertWriteEnabled", false); }

// Puts newObject behind this object's stub, so that ids and the handle go on naming the same place
// with another object in it. The refusals all come before the first change. On success newObject
// is open for write and needs a close, and this object is out of the database.
Acad::ErrorStatus AcDbObject::handOverTo(AcDbObject* newObject, bool keepXData, bool keepExtDict) {
  Acad::ErrorStatus es;
  if (hostdb::statusFault("handOverTo", this, &es)) return es;
  if (!newObject) return Acad::eNullObjectPointer;
  if (newObject == this) return Acad::eSelfReference;
  // The second test refuses an object whose stub already leads to another one.
  if (!mStub || mStub->object != this) return Acad::eNotInDatabase;
  if (AcDbObjectState::stub(newObject)) return Acad::eAlreadyInDb;
  if (!hostdb::canReplace(this, newObject)) return Acad::eWrongObjectType;
  if (Acad::ErrorStatus refused = hostdb::checkWrite(this, "handOverTo")) return refused;
  if (Acad::ErrorStatus refused = hostdb::refuseNotMadeWithNew("handOverTo", newObject))
    return refused;
  // Kept in a local because mStub is cleared below, before the last use of the handle.
  AcDbStub* stub = mStub;
  // A layer's or linetype's id may now name an object of another name (or none).
  const AcDbDatabaseData* d = stub->database()->data();
  if (mOwnerId == d->layerTable || mOwnerId == d->linetypeTable) ++hostdb::gRecordNames;
  stub->object = newObject;
  const AcRxClass* cls = newObject->isA();
  // Follows the new object's class, since the report of a wrong delete takes its name from here.
  stub->className = cls->name();
  AcDbObjectState::stub(newObject) = stub;
  // The owner's own entries need no change, as the id they hold stays the same.
  AcDbObjectState::owner(newObject) = mOwnerId;
  AcDbObjectState::moveExtra(this, newObject, keepXData, keepExtDict);
  // Zero readers and the write flag together make one write open, which a single close ends.
  AcDbObjectState::readers(newObject) = 0;
  AcDbObjectState::set(newObject, hostdb::kOpenForWrite, true);
  hostdb::giveEntityDefaults(newObject, cls, stub->database());
  hostdb::noteInDatabase(newObject);
  hostdb::noteOpened(newObject);
  mStub = nullptr;
  hostdb::noteHandedOut(this, stub->handle);
  return Acad::eOk;
}

resbuf* AcDbObject::xData(const char* regappName) const {
  hostdb::checkRead(this, "xData");
  const Extra* e = AcDbObjectState::extra(this);
  if (!e || e->xdata.empty()) return nullptr;
  return hostdb::xdataToResbuf(e->xdata, regappName);
}

Acad::ErrorStatus AcDbObject::setXData(const resbuf* xdata) {
  if (Acad::ErrorStatus refused = hostdb::checkWrite(this, "setXData")) return refused;
  // Must come before anything that walks the chain to its null end, which on a cycle would never
  // be reached.
  if (!hostdb::chainEnds(xdata)) {
    hoststrict::violation("setXData", hostdb::describe(this),
                          "the result-buffer chain comes back to a record it passed (a cycle); "
                          "refused, nothing changed");
    return Acad::eInvalidInput;
  }
  // The whole chain is checked before the merge, so refused data leaves the stored xdata as it
  // was.
  if (Acad::ErrorStatus refused = hostdb::checkXData(this, "setXData", xdata)) return refused;
  hostdb::mergeXData(&AcDbObjectState::ensureExtra(this).xdata, xdata);
  return Acad::eOk;
}

AcDbObjectId AcDbObject::extensionDictionary() const {
  hostdb::checkRead(this, "extensionDictionary");
  return AcDbObjectState::extensionDictionary(this);
}

// Files the erased flag, the xdata and the extension dictionary, in the order dwgInFields reads
// them. A drawing filer takes the xdata as one named value; any other filer gets a count, then a
// code and a value for each item.
Acad::ErrorStatus AcDbObject::dwgOutFields(AcDbDwgFiler* filer) const {
  Acad::ErrorStatus es;
  if (!filer) return Acad::eNullObjectPointer;
  if (hostdb::statusFault("dwgOutFields", this, &es)) return es;
  hostdb::fileField(filer, "erased", hostdb::Field::kOmitIfFalse);
  es = filer->writeBool(hostdb::isErasedFlag(this));
  // Stands in for the xdata of an object that has no extra data, so that nothing is allocated for
  // it just to be written.
  static const hostdb::XData kNone;
  const Extra* extra = AcDbObjectState::extra(this);
  const hostdb::XData& xdata = extra ? extra->xdata : kNone;
  if (hostdb::DrawingFiler* df = hostdb::drawingFiler(filer)) {
    if (!xdata.empty()) df->putXData("xdata", xdata);
  } else {
    // Written even when it is 0, because readXDataItems starts by reading a count.
    filer->writeInt32(static_cast<Adesk::Int32>(xdata.size()));
    for (const hostdb::XDataItem& item : xdata) {
      // The kind is not written: the reader works it out from the code with codeKind, so an item's
      // kind has to agree with its code.
      filer->writeInt16(item.code);
      switch (item.kind) {
        case hostdb::XDataItem::kString: filer->writeString(item.text.c_str()); break;
        case hostdb::XDataItem::kReal: filer->writeDouble(item.point[0]); break;
        case hostdb::XDataItem::kShort:
          filer->writeInt16(static_cast<Adesk::Int16>(item.integer));
          break;
        case hostdb::XDataItem::kLong: filer->writeInt32(item.integer); break;
        case hostdb::XDataItem::kPoint:
          filer->writePoint3d(AcGePoint3d(item.point[0], item.point[1], item.point[2]));
          break;
      }
    }
  }
  hostdb::fileField(filer, "extensionDictionary", hostdb::Field::kStructural);
  // A null id is written when there is no dictionary, as the reader expects an id here in every
  // case.
  Acad::ErrorStatus last = filer->writeHardOwnershipId(extra ? extra->extensionDictionary : AcDbObjectId::kNull);
  return es != Acad::eOk ? es : last;
}

namespace {

// Reads what dwgOutFields wrote to a filer that is not a drawing filer. A count of 0 or less gives
// an empty list.
Acad::ErrorStatus readXDataItems(AcDbDwgFiler* filer, hostdb::XData* out) {
  Adesk::Int32 count = 0;
  Acad::ErrorStatus es = filer->readInt32(&count);
  out->clear();
  for (Adesk::Int32 i = 0; es == Acad::eOk && i < count; ++i) {
    hostdb::XDataItem item;
    es = filer->readInt16(&item.code);
    if (es != Acad::eOk) break;
    // Picks the read that follows. A kind other than the one written would take the wrong number
    // of bytes in a binary filer and shift every later item.
    item.kind = hostdb::codeKind(item.code);
    switch (item.kind) {
      case hostdb::XDataItem::kString: {
        char* text = nullptr;
        // The copy is freed a few lines down, so it is read as the host's own and not tracked as a
        // module's. It starts null, which free accepts if the read gives nothing.
        es = hostdb::readOwnString(filer, &text);
        if (text) item.text = text;
        std::free(text);
        break;
      }
      case hostdb::XDataItem::kPoint: {
        AcGePoint3d p;
        es = filer->readPoint3d(&p);
        item.point[0] = p.x, item.point[1] = p.y, item.point[2] = p.z;
        break;
      }
      case hostdb::XDataItem::kShort: {
        // Read through a 16-bit local because the item's integer is 32 bits wide; the assignment
        // keeps the sign, so -5 stays -5.
        Adesk::Int16 v = 0;
        es = filer->readInt16(&v);
        item.integer = v;
        break;
      }
      case hostdb::XDataItem::kLong: es = filer->readInt32(&item.integer); break;
      case hostdb::XDataItem::kReal: es = filer->readDouble(&item.point[0]); break;
    }
    // An item whose value failed to read is added too, but es then ends the loop and dwgInFields
    // drops the whole list.
    out->push_back(std::move(item));
  }
  return es;
}

}  // namespace

// Each part is stored once it has been read, so a failure in a later part leaves the earlier ones,
// such as the erased flag, already changed.
Acad::ErrorStatus AcDbObject::dwgInFields(AcDbDwgFiler* filer) {
  Acad::ErrorStatus es;
  if (!filer) return Acad::eNullObjectPointer;
  if (hostdb::statusFault("dwgInFields", this, &es)) return es;
  if (Acad::ErrorStatus refused = hostdb::checkWrite(this, "dwgInFields")) return refused;
  bool erased = hostdb::isErasedFlag(this);
  hostdb::fileField(filer, "erased", hostdb::Field::kOmitIfFalse);
  es = filer->readBool(&erased);
  if (es != Acad::eOk) return es;
  // Set directly and not through erase(), whose refusals are for callers and not for restoring a
  // filed state.
  AcDbObjectState::set(this, hostdb::kErased, erased);
  if (hostdb::DrawingFiler* df = hostdb::drawingFiler(filer)) {
    // With no such member the object's xdata stays as it is, unlike the other branch, where a
    // count of 0 empties it.
    if (const hjson::Node* list = df->getValue("xdata")) {
      // Filled apart from the object, so that a list refused halfway leaves the old xdata whole.
      hostdb::XData xdata;
      std::string what;
      const hjson::Node* where = nullptr;
      if (!hostdb::xdataFromJson(*list, &xdata, &what, &where)) {
        df->fail(where, "\"xdata\": " + what);
        return Acad::eFilerError;
      }
      AcDbObjectState::ensureExtra(this).xdata = std::move(xdata);
    }
  } else {
    hostdb::XData xdata;
    es = readXDataItems(filer, &xdata);
    if (es != Acad::eOk) return es;
    // Extra data is made only when there is something to keep, but where it exists it is
    // overwritten even by an empty list, or old xdata would outlive the read.
    if (!xdata.empty() || AcDbObjectState::extra(this))
      AcDbObjectState::ensureExtra(this).xdata = std::move(xdata);
  }
  AcDbObjectId ext = AcDbObjectState::extensionDictionary(this);
  hostdb::fileField(filer, "extensionDictionary", hostdb::Field::kStructural);
  es = filer->readHardOwnershipId(&ext);
  if (es != Acad::eOk) return es;
  // The same rule for the dictionary: a null id makes no extra data but does replace an id already
  // held.
  if (!ext.isNull() || AcDbObjectState::extra(this))
    AcDbObjectState::ensureExtra(this).extensionDictionary = ext;
  return Acad::eOk;
}
