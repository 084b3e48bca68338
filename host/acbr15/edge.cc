// AcBrEdge: one edge of a representation.
#include "bredge.h"

#include "acbr15/entity_data.h"

// Marks the state the base constructor made as an edge; the base's copy and assignment carry only
// path and component, so assignment needs no marking.
AcBrEdge::AcBrEdge() { hostbr::EntityData::becomes(*this, hostbr::ElementKind::kEdge); }

AcBrEdge::AcBrEdge(const AcBrEdge& other) : AcBrEntity(other) {
  hostbr::EntityData::becomes(*this, hostbr::ElementKind::kEdge);
}

AcBrEdge& AcBrEdge::operator=(const AcBrEdge& other) {
  AcBrEntity::operator=(other);
  return *this;
}

AcBrEdge::~AcBrEdge() = default;
