// Finding the entity that owns the edges and counting them.
#include "acbr15/edge_owner.h"

#include "acdb15/object_state.h"
#include "acdb15/open_rules.h"
#include "acdb15/solid_edges.h"

namespace hostbr {

// Follows the id to its object, ruling out a null id, an object outside a database and an erased
// one before it opens anything. *count is written only with eOk; zero edges count as success, a
// negative number as the wrong type.
AcBr::ErrorStatus edgeOwnerCount(AcDbObjectId id, int* count) {
  AcDbStub* s = id.stub();
  if (!s) return AcBr::eNullObjectId;
  AcDbObject* o = s->object;
  if (!o || !s->database()) return AcBr::eNotInDatabase;
  if (hostdb::isDead(o) || hostdb::isErasedFlag(o)) return AcBr::eWasErased;
  hostdb::HostReadOpen open(o);
  const AcDbEntity* e = AcDbEntity::cast(o);
  int n = e ? hostdb::solidEdgeCount(e) : -1;
  if (n < 0) return AcBr::eWrongObjectType;
  *count = n;
  return AcBr::eOk;
}

}  // namespace hostbr
