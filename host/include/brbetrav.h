// Walks the edges of a boundary representation in traversal order.
#pragma once
#include "brbrep.h"
#include "bredge.h"

namespace hostbr {
struct TraverserData;
}

class AcBrBrepEdgeTraverser {
 public:
  AcBrBrepEdgeTraverser();
  ~AcBrBrepEdgeTraverser();
  AcBrBrepEdgeTraverser(const AcBrBrepEdgeTraverser&) = delete;
  AcBrBrepEdgeTraverser& operator=(const AcBrBrepEdgeTraverser&) = delete;

  // Starts at the first edge of the representation.
  AcBr::ErrorStatus setBrep(const AcBrBrep& brep);
  // True when no edge is left (also before setBrep).
  bool done() const;
  AcBr::ErrorStatus next();
  // Fills the edge with the current edge's path.
  AcBr::ErrorStatus getEdge(AcBrEdge& edge) const;

 private:
  hostbr::TraverserData* mData = nullptr;
};
