// The edges of solids, bodies and regions as curve entities: the wires that
// subentPtr makes, and the edges moved by transformBy.
#include "acdb15/solid_edges.h"

#include "acdb15/edge_data.h"
#include "acdb15/fault_hooks.h"
#include "acdb15/object_state.h"
#include "acdb15/open_rules.h"

namespace hostdb {

int solidEdgeCount(const AcDbEntity* e) {
  const EdgeData* d = EdgeData::of(e);
  return d ? static_cast<int>(d->edges.size()) : -1;
}

AcDbEntity* makeSolidEdgeCurve(const AcDbEntity* owner, Adesk::GsMarker index) {
  const EdgeData* d = EdgeData::of(owner);
  if (!d || index < 1 || index > static_cast<Adesk::GsMarker>(d->edges.size())) return nullptr;
  AcDbEntity* curve = newEdgeCurve(d->edges[static_cast<size_t>(index - 1)]);
  // The owner's layer, linetype and colour (a wire is visible whatever its owner is).
  // Read and set directly: the owner's own calls may carry faults meant for a module.
  AcDbObjectState::layer(curve) = AcDbObjectState::layer(owner);
  AcDbObjectState::linetype(curve) = AcDbObjectState::linetype(owner);
  AcDbObjectState::color(curve) = owner->color();
  return curve;
}

AcDbEntity* edgeSubentPtr(const AcDbEntity* owner, const AcDbFullSubentPath& path) {
  if (HOST_FAULT_ARMED("subentPtr")) {
    const hostfault::Fault* f = hostfault::fire("subentPtr", targetsOf(owner));
    if (f && (f->kind == hostfault::Fault::kNull ||
              (f->kind == hostfault::Fault::kStatus && f->status != 0)))
      return nullptr;
  }
  const AcDbObjectIdArray& ids = path.objectIds();
  AcDbObjectId self = owner->objectId();
  if (self.isNull() || ids.isEmpty() || ids.last() != self) return nullptr;
  if (path.subentId().type() != AcDb::kEdgeSubentType) return nullptr;
  return makeSolidEdgeCurve(owner, path.subentId().index());
}

Acad::ErrorStatus transformEdges(AcDbEntity* owner, const char* typeName,
                                 const AcGeMatrix3d& xform) {
  Acad::ErrorStatus es;
  if (typedStatusFault("transformBy", owner, typeName, &es)) return es;
  EdgeData* d = EdgeData::of(owner);
  EdgeData moved = *d;
  if ((es = moved.transform(xform)) != Acad::eOk) return es;
  if (Acad::ErrorStatus refused = checkWrite(owner, "transformBy")) return refused;
  d->edges.swap(moved.edges);
  return Acad::eOk;
}

}  // namespace hostdb
