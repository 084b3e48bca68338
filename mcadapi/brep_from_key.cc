// The boundary representation of a leaf component: a new entity for the whole of
// the solid that its "solid" handle names.
#include "acbr15/brep_entity.h"
#include "acdb15/drawing_filer.h"
#include "assembly_node.h"
#include "call_faults.h"
#include "dbdatabase.h"
#include "json/json.h"

namespace {

// The id of the live entity that the leaf's "solid" names, or the null id.
AcDbObjectId solidOf(const mcadapi::KeyData& key) {
  if (key.master || !mcadapi::isComponentObject(key.node) || !mcadapi::isLeafComponent(*key.node))
    return AcDbObjectId::kNull;
  const hjson::Value* solid = key.node->find("solid");
  if (!solid || !solid->isString() || !key.db)
    return AcDbObjectId::kNull;
  unsigned long long handle = 0;
  if (!hostdb::parseHandle(solid->asString(), &handle)) return AcDbObjectId::kNull;
  AcDbObjectId id;
  if (key.db->getAcDbObjectId(id, false, AcDbHandle(handle)) != Acad::eOk || id.isNull() ||
      id.isErased())
    return AcDbObjectId::kNull;
  return id;
}

}  // namespace

AmiStatus amiGetBrepFromKey(AmiObjectKey* objectKey, AcBrEntity*& brep) {
  using namespace mcadapi;
  KeyData* key = liveKey(objectKey, "amiGetBrepFromKey");
  if (!key) return amiFailure(kAmiBadKeyCode);
  CallFault fault = callFault("amiGetBrepFromKey", key->name);
  if (fault.action == CallFault::kFail) return fault.status;
  if (fault.action == CallFault::kNull) {
    brep = nullptr;
    return 0;
  }
  AcDbObjectId id = solidOf(*key);
  if (id.isNull()) return amiFailure(kAmiNoBrepCode);
  AcBrEntity* entity = hostbr::newComponentBrep(id, key->name);
  if (!entity) return amiFailure(kAmiNoBrepCode);
  brep = entity;
  return fault.finish(0);
}
