// One edge of a boundary representation.
#pragma once
#include "brentity.h"

class AcBrEdge : public AcBrEntity {
 public:
  AcBrEdge();
  AcBrEdge(const AcBrEdge& other);
  AcBrEdge& operator=(const AcBrEdge& other);
  ~AcBrEdge() override;
};
