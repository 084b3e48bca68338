/// \file
/// Walks the edges of a boundary representation in traversal order.
#pragma once
#include "brbrep.h"
#include "bredge.h"

namespace hostbr {
struct TraverserData;
}

/// Walks the edges of a boundary representation in traversal order, 1..n.
class AcBrBrepEdgeTraverser {
 public:
  /// A traverser with no representation: done() is true.
  AcBrBrepEdgeTraverser();
  /// Ends the walk.
  ~AcBrBrepEdgeTraverser();
  /// Not copied.
  AcBrBrepEdgeTraverser(const AcBrBrepEdgeTraverser&) = delete;
  /// Not copied.
  AcBrBrepEdgeTraverser& operator=(const AcBrBrepEdgeTraverser&) = delete;

  /// Starts at the first edge of the representation (done() at once when it has none).
  /// \return eOk; eUninitialisedObject when brep has no path; eNullObjectPointer for
  ///         a deleted brep; eNullObjectId, eNotInDatabase, eWasErased or
  ///         eWrongObjectType for its entity.
  /// \faultable{setBrep}
  AcBr::ErrorStatus setBrep(const AcBrBrep& brep);
  /// True when no edge is left (also before setBrep).
  bool done() const;
  /// Moves to the next edge.
  /// \return eOk; eUninitialisedObject before setBrep; eTraversalDone past the last edge.
  AcBr::ErrorStatus next();
  /// Fills the edge with the current edge's path.
  /// \return eOk; eUninitialisedObject before setBrep; eTraversalDone past the last
  ///         edge; eNullObjectPointer for a deleted edge.
  /// \faultable{getEdge}
  AcBr::ErrorStatus getEdge(AcBrEdge& edge) const;

 private:
  hostbr::TraverserData* mData = nullptr;
};
