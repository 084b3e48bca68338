// AcBrBrepEdgeTraverser: the edges of a representation, 1..n in traversal order.
#include "brbetrav.h"

#include "acbr15/edge_owner.h"
#include "acbr15/element_faults.h"
#include "acbr15/entity_data.h"

namespace hostbr {

// What the traverser keeps of its representation: the edge count is read once,
// when it starts.
struct TraverserData {
  bool started = false;
  AcDbObjectIdArray ids;
  std::string component;
  int count = 0;
  // Runs from 1 to count + 1, where the last value means done: with 3 edges, three calls of next()
  // take it to 4.
  int index = 1;  // the current edge
};

}  // namespace hostbr

AcBrBrepEdgeTraverser::AcBrBrepEdgeTraverser() : mData(new hostbr::TraverserData) {}

AcBrBrepEdgeTraverser::~AcBrBrepEdgeTraverser() { delete mData; }

AcBr::ErrorStatus AcBrBrepEdgeTraverser::setBrep(const AcBrBrep& brep) {
  const hostbr::EntityData* d = hostbr::liveData(brep, "setBrep");
  if (!d) return AcBr::eNullObjectPointer;
  AcBr::ErrorStatus es;
  // Asked before the path is checked, so an armed fault decides the result even for a brep without
  // a path.
  if (hostbr::statusFault("setBrep", d->path.objectIds(), d->component, &es)) return es;
  if (!d->hasPath()) return AcBr::eUninitialisedObject;
  int count = 0;
  es = hostbr::edgeOwnerCount(d->path.objectIds().last(), &count);
  if (es != AcBr::eOk) return es;
  // Nothing is stored until every check has passed, so a failed setBrep leaves a traversal already
  // under way at its edge.
  mData->started = true;
  hostbr::copyIds(mData->ids, d->path.objectIds());
  mData->component = d->component;
  mData->count = count;
  mData->index = 1;
  return AcBr::eOk;
}

// An owner with no edges is done at once, since 1 > 0.
bool AcBrBrepEdgeTraverser::done() const { return !mData->started || mData->index > mData->count; }

AcBr::ErrorStatus AcBrBrepEdgeTraverser::next() {
  if (!mData->started) return AcBr::eUninitialisedObject;
  if (done()) return AcBr::eTraversalDone;
  ++mData->index;
  return AcBr::eOk;
}

AcBr::ErrorStatus AcBrBrepEdgeTraverser::getEdge(AcBrEdge& edge) const {
  hostbr::EntityData* to = hostbr::liveData(edge, "getEdge");
  if (!to) return AcBr::eNullObjectPointer;
  AcBr::ErrorStatus es;
  if (hostbr::statusFault("getEdge", mData->ids, mData->component, &es)) return es;
  if (!mData->started) return AcBr::eUninitialisedObject;
  if (done()) return AcBr::eTraversalDone;
  // The edge gets its own copy of the ids, so it stays valid when the traverser moves on or goes.
  // Its kind is left alone.
  hostbr::copyIds(to->path.objectIds(), mData->ids);
  to->path.subentId() = AcDbSubentId(AcDb::kEdgeSubentType, mData->index);
  to->component = mData->component;
  return AcBr::eOk;
}
