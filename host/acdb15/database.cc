// A drawing: its three tables, its named objects dictionary and its settings.
#include "acdb15/database_data.h"
#include "acdb15/fault_hooks.h"
#include "acdb15/host_drawing.h"
#include "acdb15/object_tracking.h"
#include "acdb15/open_rules.h"
#include "dbapserv.h"
#include "dbdict.h"

#include <new>

namespace hostdb {
namespace {
// Sets up a drawing, hands out its containers and takes it apart again. The tables and the
// dictionary are kept as ids in mData, and every getter opens them through openContainer. A new
// drawing is in the loading state while it is filled, and finishLoading then gives the waiting
// objects their handles. Deleting the host's drawing from a module takes another path, in which
// the destructor and operator delete work as a pair.
int gBareDepth = 0;
}
// A depth and not a flag, so that scopes can nest: with two alive it is 2, and the end of the
// inner one leaves 1, which still makes databases bare.
BareDatabaseScope::BareDatabaseScope() { ++gBareDepth; }
BareDatabaseScope::~BareDatabaseScope() { --gBareDepth; }
}  // namespace hostdb

AcDbDatabase::AcDbDatabase() : mData(new AcDbDatabaseData(this)) {
  hostdb::databaseCreated(this);
  // Set before the tables enter, so that claimStub gives them stubs without handles. finishLoading
  // numbers them later in the order they were made: if no handle was claimed by number until then,
  // the block table gets 1, the layer table 2 and the linetype table 3.
  mData->loading = true;
  AcDbBlockTable* blocks = new AcDbBlockTable;
  AcDbLayerTable* layers = new AcDbLayerTable;
  AcDbLinetypeTable* linetypes = new AcDbLinetypeTable;
  hostdb::enterDatabase(this, blocks, AcDbObjectId::kNull);
  hostdb::enterDatabase(this, layers, AcDbObjectId::kNull);
  hostdb::enterDatabase(this, linetypes, AcDbObjectId::kNull);
  mData->blockTable = blocks->objectId();
  mData->layerTable = layers->objectId();
  mData->linetypeTable = linetypes->objectId();
  // The loading state stays on here and the three tables have no handles yet, so whoever fills the
  // drawing must call finishLoading.
  if (hostdb::gBareDepth > 0) return;  // the reader adds the rest
  hostdb::ensureDefaultLayers(this);
  hostdb::ensureDefaultLinetypes(this);
  hostdb::ensureDefaultBlocks(this);
  hostdb::ensureNamedObjects(this);
  hostdb::ensureSysVarDefaults(this);
  hostdb::finishLoading(this);
}

AcDbDatabase::~AcDbDatabase() {
  // Leaves before anything is taken apart, so that the stubs and mData are still whole when
  // operator delete puts the drawing back.
  if (hostdb::keepFromModuleDelete(this, mData)) return;  // operator delete restores it
  // A side database deleted while it is the working one: the host's drawing works again.
  if (s_pServices && s_pServices->workingDatabase() == this)
    s_pServices->setWorkingDatabase(hostdb::hostDrawing() == this ? nullptr
                                                                  : hostdb::hostDrawing());
  if (hostdb::hostDrawing() == this) hostdb::setHostDrawing(nullptr);
  for (AcDbStub& s : mData->stubs) {
    AcDbObject* o = s.object;
    if (!o || hostdb::isDead(o)) continue;
    // The link is cut on both sides before the object is destroyed, so that neither its destructor
    // nor a later look at the stub follows a stale pointer.
    s.object = nullptr;
    AcDbObjectState::stub(o) = nullptr;
    hostdb::destroyNow(o);
  }
  delete mData;
  hostdb::databaseDestroyed(this);
}

// The host's drawing deleted by a module was left whole by the destructor: it gets
// its identity back (the destructor chain reset it) and is not freed.
AcDbDatabase::AcDbDatabase(AcDbDatabaseData* kept) : mData(kept) {}

void AcDbDatabase::operator delete(void* p) {
  if (void* kept = hostdb::takeKeptDrawing(p)) {
    // The constructor used here only stores the kept data; the default one would start an empty
    // drawing. The address stays the same, so pointers to the drawing still hold.
    new (p) AcDbDatabase(static_cast<AcDbDatabaseData*>(kept));
    return;
  }
  ::operator delete(p);
}

namespace {

template <class T>
Acad::ErrorStatus openContainer(const char* op, AcDbObjectId id, T*& out, AcDb::OpenMode mode) {
  Acad::ErrorStatus es;
  // A status set by the fault hook is answered before the container is opened, so there is nothing
  // to close.
  if (hostdb::statusFault(op, hostdb::objectOf(id), &es)) return es;
  T* t = nullptr;  // out is left as it was on failure
  es = hostdb::openAs(t, id, mode, false, Acad::eNotThatKindOfClass);
  if (es == Acad::eOk) out = t;
  return es;
}

}  // namespace

Acad::ErrorStatus AcDbDatabase::getSymbolTable(AcDbBlockTable*& table, AcDb::OpenMode mode) {
  return openContainer("getSymbolTable", mData->blockTable, table, mode);
}
Acad::ErrorStatus AcDbDatabase::getSymbolTable(AcDbLayerTable*& table, AcDb::OpenMode mode) {
  return openContainer("getSymbolTable", mData->layerTable, table, mode);
}
Acad::ErrorStatus AcDbDatabase::getSymbolTable(AcDbLinetypeTable*& table, AcDb::OpenMode mode) {
  return openContainer("getSymbolTable", mData->linetypeTable, table, mode);
}
Acad::ErrorStatus AcDbDatabase::getBlockTable(AcDbBlockTable*& table, AcDb::OpenMode mode) {
  return openContainer("getBlockTable", mData->blockTable, table, mode);
}
Acad::ErrorStatus AcDbDatabase::getLayerTable(AcDbLayerTable*& table, AcDb::OpenMode mode) {
  return openContainer("getLayerTable", mData->layerTable, table, mode);
}
Acad::ErrorStatus AcDbDatabase::getLinetypeTable(AcDbLinetypeTable*& table, AcDb::OpenMode mode) {
  return openContainer("getLinetypeTable", mData->linetypeTable, table, mode);
}
Acad::ErrorStatus AcDbDatabase::getNamedObjectsDictionary(AcDbDictionary*& dict,
                                                          AcDb::OpenMode mode) {
  return openContainer("getNamedObjectsDictionary", mData->namedObjects, dict, mode);
}

AcDbObjectId AcDbDatabase::blockTableId() const { return mData->blockTable; }
AcDbObjectId AcDbDatabase::layerTableId() const { return mData->layerTable; }
AcDbObjectId AcDbDatabase::linetypeTableId() const { return mData->linetypeTable; }
AcDbObjectId AcDbDatabase::namedObjectsDictionaryId() const { return mData->namedObjects; }

Acad::ErrorStatus AcDbDatabase::getAcDbObjectId(AcDbObjectId& id, bool createIfNotFound,
                                                const AcDbHandle& handle) {
  if (handle.isNull()) return Acad::eInvalidInput;
  // A stub counts as known even when no object holds it yet, so eOk does not promise an object
  // behind the id.
  if (AcDbStub* known = mData->byHandle.find(handle.value())) {
    id = AcDbObjectId(known);
    return Acad::eOk;
  }
  if (!createIfNotFound) return Acad::eUnknownHandle;
  // Reserves a stub without an object. An object entered later with this handle takes the same
  // stub, so the id given out now will lead to it. The claim also raises the highest handle: after
  // asking for 500 in a drawing that had reached 40, the next new object gets 501.
  id = AcDbObjectId(hostdb::claimStub(this, handle.value()));
  return Acad::eOk;
}

bool AcDbDatabase::tilemode() const { return mData->tilemode; }

Acad::ErrorStatus AcDbDatabase::setTilemode(bool mode) {
  if (Acad::ErrorStatus refused = hostdb::refuseWhileSaving(this, "setTilemode", "the drawing"))
    return refused;
  mData->tilemode = mode;
  return Acad::eOk;
}
