// AcBrBrep: a whole representation.
#include "brbrep.h"

#include "acbr15/entity_data.h"

// The base constructor makes the state and this one marks it as a brep; copying takes path and
// component, never the kind.
AcBrBrep::AcBrBrep() { hostbr::EntityData::becomes(*this, hostbr::ElementKind::kBrep); }

AcBrBrep::AcBrBrep(const AcBrBrep& other) : AcBrEntity(other) {
  hostbr::EntityData::becomes(*this, hostbr::ElementKind::kBrep);
}

AcBrBrep& AcBrBrep::operator=(const AcBrBrep& other) {
  AcBrEntity::operator=(other);
  return *this;
}

AcBrBrep::~AcBrBrep() = default;
