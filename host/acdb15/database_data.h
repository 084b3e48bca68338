// The stand-in's state of one drawing: the stubs by handle, the handle counter,
// the containers, the system variables and what the drawing file carries for
// mcadapi. Stand-in only.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "acdb15/handle_index.h"
#include "acdb15/object_state.h"
#include "acdb15/sysvars.h"
#include "dbdatabase.h"
#include "json/json.h"

struct AcDbDatabaseData {
  explicit AcDbDatabaseData(AcDbDatabase* db) : stubs(db) {}
  hostdb::Stubs stubs;  // stable addresses; amortised growth
  hostdb::HandleIndex byHandle{&stubs};
  uint64_t highestHandle = 0;
  // While a drawing is read, objects without a handle in the file (handle 0 in
  // their stubs) wait for one above the highest of the file: by the part of the
  // file they belong to (loadPart, set by the reader), then in the order they were
  // made. The stubs made while one part was read follow each other, so the parts
  // are kept as runs of stubs, one entry each time the part changes.
  bool loading = false;
  int loadPart = 0;
  struct PendingRun {
    int part;
    uint32_t first;  // position of its first stub; it ends where the next run starts
  };
  std::vector<PendingRun> pendingRuns;
  // While loading: the dictionaries and blocks that got their first entry, whose
  // lists give their room for growth back when the loading ends.
  std::vector<AcDbObjectId> grownLists;

  AcDbObjectId blockTable, layerTable, linetypeTable, namedObjects;
  // Layer "0" and linetype "ByLayer" as last found (see defaultLayer), and the
  // hostdb::gRecordNames each was last confirmed under.
  AcDbObjectId defaultLayer, defaultLinetype;
  uint64_t defaultLayerNames = 0, defaultLinetypeNames = 0;

  bool tilemode = true;
  // While the drawing is saved: a change to it (an open for write, an object
  // added) is refused, so that the file holds the drawing as the host keeps it.
  bool saving = false;
  std::vector<std::string> sysvarOrder;  // upper-case names, in the order first set
  std::unordered_map<std::string, hostdb::SysVar> sysvars;

  bool hasAssembly = false;
  hjson::Value assembly;  // kept as read, for mcadapi, and written back unchanged
};

namespace hostdb {

// The stub for a handle: an existing one that no object holds yet, or a new one.
// handle 0: the next handle (or, while loading, one given at the end). Null when
// an object already holds the handle.
AcDbStub* claimStub(AcDbDatabase* db, uint64_t handle);
// Gives the waiting stubs their handles and ends the loading state; false when
// no free handle is left for one of them.
bool finishLoading(AcDbDatabase* db);
// A dictionary or block whose list got its first entry: noted while loading.
void noteGrownWhileLoading(const AcDbObject* list);
// The next handle no stub holds: above the highest handed out, round past the
// largest handle to the smallest free one. 0 when every handle is taken.
uint64_t nextFreeHandle(AcDbDatabase* db);
// Puts a new object into the database under a stub (see claimStub) with an owner.
// An entity without layer or linetype gets "0" and "ByLayer".
Acad::ErrorStatus enterDatabase(AcDbDatabase* db, AcDbObject* obj, AcDbObjectId owner,
                                uint64_t handle = 0);

// The layer "0" and the linetype "ByLayer" that an entity entering the drawing
// without them takes; the null id when there is none. Kept from one call to the
// next, and looked up again when the kept record was erased, deleted or renamed.
AcDbObjectId defaultLayer(AcDbDatabase* db);
AcDbObjectId defaultLinetype(AcDbDatabase* db);

// Every database alive, for the class-deletion listener.
const std::vector<AcDbDatabase*>& liveDatabases();

// True for the drawing database's own classes (AcDbObject, AcDbLine, ...), false for
// a module's class, also one derived from them.
bool isDrawingClass(const AcRxClass* cls);
// True for AcDbEntity and every class derived from it (what AcDbEntity::cast
// answers for an object of the class), without asking the object again.
bool isEntityClass(const AcRxClass* cls);
// An entity (o, of class cls) entering db without a layer or linetype gets "0"
// and "ByLayer"; anything else is left as it is.
void giveEntityDefaults(AcDbObject* o, const AcRxClass* cls, AcDbDatabase* db);

// A database made while this is alive has no default contents (the reader adds them).
struct BareDatabaseScope {
  BareDatabaseScope();
  ~BareDatabaseScope();
};

// The default contents of a new drawing, added where missing: layer "0", the three
// linetypes, the two layout blocks, the named objects dictionary.
void ensureDefaultLayers(AcDbDatabase* db);
void ensureDefaultLinetypes(AcDbDatabase* db);
void ensureDefaultBlocks(AcDbDatabase* db);
void ensureNamedObjects(AcDbDatabase* db);
void ensureSysVarDefaults(AcDbDatabase* db);

}  // namespace hostdb
