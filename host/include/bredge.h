/// \file
/// One edge of a boundary representation.
#pragma once
#include "brentity.h"

/// One edge of a boundary representation: its path names the entity and the edge
/// (kEdgeSubentType, index 1..n).
class AcBrEdge : public AcBrEntity {
 public:
  /// An edge with no path.
  AcBrEdge();
  /// A copy naming what other names.
  AcBrEdge(const AcBrEdge& other);
  /// Names what other names.
  AcBrEdge& operator=(const AcBrEdge& other);
  /// Deletes the edge.
  ~AcBrEdge() override;
};
