// The table of entity types and the entity factory.
#include "acdb15/entity_types.h"

#include <vector>

#include "acdb15/drawing_filer.h"
#include "acdb15/object_state.h"
#include "acdb15/object_tracking.h"
#include "acutads.h"
#include "dbbody.h"
#include "dbents.h"
#include "dbregion.h"
#include "dbsol3d.h"
#include "dbproxy.h"

namespace hostdb {
namespace {

// The class is kept as a function and called at each comparison, so building the table runs no
// desc().
struct EntityType {
  std::string name;
  ClassAccessor cls;
  EntityMaker make;
  bool host = true;  // the host's own class and maker
};

// Built on the first call, so a library that registers while it loads finds the host's rows
// already in place. The table is not deleted, so it outlasts static destructors. Rows are replaced
// in place or appended, which keeps an index valid.
std::vector<EntityType>& types() {
  static std::vector<EntityType>* t = new std::vector<EntityType>{
      {"line", &AcDbLine::desc, [] { return static_cast<AcDbEntity*>(new AcDbLine); }},
      {"circle", &AcDbCircle::desc, [] { return static_cast<AcDbEntity*>(new AcDbCircle); }},
      {"arc", &AcDbArc::desc, [] { return static_cast<AcDbEntity*>(new AcDbArc); }},
      {"text", &AcDbText::desc, [] { return static_cast<AcDbEntity*>(new AcDbText); }},
      {"blockReference", &AcDbBlockReference::desc,
       [] { return static_cast<AcDbEntity*>(new AcDbBlockReference); }},
      {"proxyEntity", &AcDbProxyEntity::desc,
       [] { return static_cast<AcDbEntity*>(AcDbObjectState::newProxyEntity()); }},
      {"solid3d", &AcDb3dSolid::desc, [] { return static_cast<AcDbEntity*>(new AcDb3dSolid); }},
      {"body", &AcDbBody::desc, [] { return static_cast<AcDbEntity*>(new AcDbBody); }},
      {"region", &AcDbRegion::desc, [] { return static_cast<AcDbEntity*>(new AcDbRegion); }},
  };
  return *t;
}

std::string place(const hjson::Node& v) { return placeText(&v); }

}  // namespace

void registerEntityType(const char* name, ClassAccessor cls, EntityMaker make) {
  // A known name keeps its row and its index. After "line" is registered anew, entityMaker("line")
  // gives the new maker and hostEntityTypeIndex("line") goes from 0 to -1.
  for (EntityType& t : types())
    if (t.name == name) {
      t.cls = cls;
      t.make = make;
      t.host = false;
      return;
    }
  // Appending can move the rows, so a name pointer taken from the table earlier must not be used
  // after a registration.
  types().push_back({name, cls, make, false});
}

EntityMaker entityMaker(std::string_view name) {
  for (const EntityType& t : types())
    if (t.name.size() == name.size() && !name.empty() && t.name[0] == name[0] && t.name == name)
      return t.make;
  return nullptr;
}

int hostEntityTypeIndex(std::string_view name) {
  const std::vector<EntityType>& t = types();
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i].host && t[i].name == name) return static_cast<int>(i);
  return -1;
}

// Classes are compared by identity: an object of a class derived from a listed one has no type
// unless its own class is listed.
const char* entityTypeName(const AcDbEntity* e) {
  AcRxClass* cls = e->isA();
  for (const EntityType& t : types())
    if (t.cls() == cls) return t.name.c_str();
  return nullptr;
}

int entityTypeIndex(const AcDbEntity* e) {
  AcRxClass* cls = e->isA();
  const std::vector<EntityType>& t = types();
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i].cls() == cls) return static_cast<int>(i);
  return -1;
}

// The index is not checked, so the caller must first sort out the -1 that entityTypeIndex can
// give.
const char* entityTypeNameAt(int index) { return types()[static_cast<size_t>(index)].name.c_str(); }

EntityMaker entityMakerAt(int index) { return types()[static_cast<size_t>(index)].make; }

// Any kind other than layer or linetype is taken as a block, and does nothing when the entity is
// not a block reference.
void setNamedRecord(AcDbEntity* e, Field kind, AcDbObjectId found) {
  if (kind == Field::kLayer) {
    AcDbObjectState::layer(e) = found;
  } else if (kind == Field::kLinetype) {
    AcDbObjectState::linetype(e) = found;
  } else if (AcDbBlockReference* ref = AcDbBlockReference::cast(e)) {
    // The write flag is set just for the setter, then put back, so the reference does not stay
    // open for write.
    bool open = isWriteOpen(ref);
    AcDbObjectState::set(ref, kOpenForWrite, true);
    ref->setBlockTableRecord(found);
    AcDbObjectState::set(ref, kOpenForWrite, open);
  }
}

AcDbEntity* makeEntity(AcDbDatabase* db, const hjson::Node& entry, std::string* error) {
  if (!entry.isObject()) {
    *error = place(entry) + "an entity must be an object";
    return nullptr;
  }
  const hjson::Node* type = entry.find("type");
  if (!type || !type->isString()) {
    *error = place(type ? *type : entry) + "an entity needs a \"type\" string";
    return nullptr;
  }
  EntityMaker make = entityMaker(type->asString());
  if (!make) {
    *error = place(*type) + "unknown entity type " + quotedText(type->asString());
    return nullptr;
  }
  AcDbEntity* e = make();
  DrawingFiler filer(db, &entry, e);
  Acad::ErrorStatus es = e->dwgInFields(&filer);
  // Both are checked because the filer can hold an error while dwgInFields returns eOk. The
  // message is made before the entity is destroyed. On success the entity passes to the caller.
  if (es != Acad::eOk || !filer.error().empty()) {
    *error = readFailure(entry, filer, es);
    destroyNow(e);
    return nullptr;
  }
  return e;
}

std::string readFailure(const hjson::Node& entry, const DrawingFiler& filer,
                        Acad::ErrorStatus es) {
  if (!filer.error().empty()) return filer.error();
  return place(entry) + "the entity could not be read (" + acadErrorStatusText(es) + ")";
}

}  // namespace hostdb
