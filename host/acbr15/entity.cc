// AcBrEntity: an element named by a full subentity path.
#include "brentity.h"

#include "acbr15/edge_owner.h"
#include "acbr15/element_faults.h"
#include "acbr15/entity_allocation.h"
#include "acbr15/entity_data.h"
#include "brbrep.h"

using hostbr::EntityData;
using hostbr::ElementKind;

namespace {

// Gives the state back and leaves no pointer to it, so that a destructor run
// twice on the same memory frees nothing twice.
void dropData(EntityData*& d) {
  EntityData* gone = d;
  d = nullptr;
  delete gone;
}

// The subentity an element of this kind may name, on the entity with count edges.
AcBr::ErrorStatus checkSubent(ElementKind kind, const AcDbSubentId& sub, int count) {
  switch (sub.type()) {
    case AcDb::kNullSubentType:
      return kind == ElementKind::kEdge ? AcBr::eInvalidInput : AcBr::eOk;
    case AcDb::kEdgeSubentType:
      if (kind == ElementKind::kBrep) return AcBr::eInvalidInput;
      return sub.index() >= 1 && sub.index() <= count ? AcBr::eOk : AcBr::eMissingSubentity;
    default:
      return AcBr::eInvalidInput;  // faces and vertices are not modelled
  }
}

}  // namespace

AcBrEntity::AcBrEntity() : mData(hostbr::makingDead() ? nullptr : new EntityData) {}

AcBrEntity::AcBrEntity(const AcBrEntity& other) : mData(new EntityData) {
  if (const EntityData* from = hostbr::liveData(other, "AcBrEntity copy")) mData->assign(*from);
}

AcBrEntity& AcBrEntity::operator=(const AcBrEntity& other) {
  EntityData* to = hostbr::liveData(*this, "AcBrEntity assignment");
  const EntityData* from = hostbr::liveData(other, "AcBrEntity assignment");
  if (to && from) {
    to->assign(*from);
  }
  return *this;
}

AcBrEntity::~AcBrEntity() {
  hostbr::noteDestroying(this, mData);
  dropData(mData);
}

void* AcBrEntity::operator new(size_t size) { return hostbr::allocateEntity(size); }

void AcBrEntity::operator delete(void* p) { hostbr::releaseEntity(p); }

AcBr::ErrorStatus AcBrEntity::setSubentPath(const AcDbFullSubentPath& path) {
  EntityData* d = hostbr::liveData(*this, "setSubentPath");
  if (!d) return AcBr::eNullObjectPointer;
  AcBr::ErrorStatus es;
  if (hostbr::statusFault("setSubentPath", path.objectIds(), d->component, &es)) return es;
  const AcDbObjectIdArray& ids = path.objectIds();
  if (ids.isEmpty()) return AcBr::eInvalidInput;
  int count = 0;
  es = hostbr::edgeOwnerCount(ids.last(), &count);
  if (es != AcBr::eOk) return es;
  es = checkSubent(d->kind, path.subentId(), count);
  if (es != AcBr::eOk) return es;
  // A path set anew names an element of its own, not one of a component.
  hostbr::copyPath(d->path, path);
  d->component.clear();
  return AcBr::eOk;
}

AcBr::ErrorStatus AcBrEntity::getSubentPath(AcDbFullSubentPath& path) const {
  const EntityData* d = hostbr::liveData(*this, "getSubentPath");
  if (!d) return AcBr::eNullObjectPointer;
  if (!d->hasPath()) return AcBr::eUninitialisedObject;
  hostbr::copyPath(path, d->path);
  return AcBr::eOk;
}

AcBr::ErrorStatus AcBrEntity::getBrep(AcBrBrep& brep) const {
  const EntityData* d = hostbr::liveData(*this, "getBrep");
  EntityData* to = hostbr::liveData(brep, "getBrep");
  if (!d || !to) return AcBr::eNullObjectPointer;
  AcBr::ErrorStatus es;
  if (hostbr::statusFault("getBrep", d->path.objectIds(), d->component, &es)) return es;
  if (!d->hasPath()) return AcBr::eUninitialisedObject;
  if (to != d) {
    hostbr::copyIds(to->path.objectIds(), d->path.objectIds());
    to->path.subentId() = AcDbSubentId();
    to->component = d->component;
  }
  return AcBr::eOk;
}

bool AcBrEntity::isNull() const {
  const EntityData* d = hostbr::liveData(*this, "isNull");
  return !d || !d->hasPath();
}
