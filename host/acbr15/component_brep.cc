// The representations that the assembly module hands out for its components.
#include "acbr15/brep_entity.h"

#include "acbr15/entity_data.h"
#include "brbrep.h"

namespace hostbr {

AcBrEntity* newComponentBrep(AcDbObjectId entity, const std::string& component) {
  AcBrBrep* brep = new AcBrBrep;
  EntityData* d = EntityData::of(*brep);
  d->path.objectIds().append(entity);
  d->component = component;
  return brep;
}

}  // namespace hostbr
