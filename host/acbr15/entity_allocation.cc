// Tracked allocation and the quarantine of deleted elements.
#include "acbr15/entity_allocation.h"

#include <cstdlib>
#include <deque>
#include <new>
#include <unordered_map>

#include "acbr15/entity_data.h"
#include "acrx15/strict.h"
#include "brbrep.h"
#include "bredge.h"

namespace hostbr {

const char* const kAllocationKind = "boundary representation entity";
const hoststrict::KindDescription kEntities(kAllocationKind, "delete");

namespace {

// Deleted elements kept before their memory goes back; older ones are freed.
constexpr size_t kQuarantineLimit = 65536;

struct Deleted {
  ElementKind kind;
  std::string description;
};

struct Quarantine {
  std::deque<void*> order;
  std::unordered_map<const void*, Deleted> deleted;
  bool makingDead = false;
  // What the destructor learnt, for the operator delete that follows it.
  const void* lastDestroyed = nullptr;
  Deleted last{ElementKind::kEntity, std::string()};
};

Quarantine& quarantine() {
  static Quarantine* q = new Quarantine;  // never destroyed: elements may go after exit starts
  return *q;
}

// The stand-in of an element of an unknown class.
struct DeadEntity : AcBrEntity {};

// Builds a valid element of the same class and no state in the memory, so that
// another delete or call through it is caught.
void placeDead(void* p, ElementKind kind) {
  Quarantine& q = quarantine();
  q.makingDead = true;
  switch (kind) {
    case ElementKind::kBrep: ::new (p) AcBrBrep; break;
    case ElementKind::kEdge: ::new (p) AcBrEdge; break;
    case ElementKind::kEntity: ::new (p) DeadEntity; break;
  }
  q.makingDead = false;
}

size_t storageSize(size_t size) {
  size_t least = sizeof(AcBrBrep);
  if (sizeof(AcBrEdge) > least) least = sizeof(AcBrEdge);
  if (sizeof(DeadEntity) > least) least = sizeof(DeadEntity);
  return size < least ? least : size;
}

}  // namespace

void* allocateEntity(size_t size) {
  void* p = std::calloc(1, storageSize(size));  // cleared: the tracking holds its address only
  if (!p) throw std::bad_alloc();
  hoststrict::trackAllocation(p, kAllocationKind, describeTracked);
  return p;
}

void noteDestroying(const AcBrEntity* e, const EntityData* d) {
  Quarantine& q = quarantine();
  if (!d) return;  // a deleted element: the quarantine knows it
  q.lastDestroyed = e;
  q.last = Deleted{d->kind, describe(*d)};
}

void releaseEntity(void* p) {
  if (!p) return;
  Quarantine& q = quarantine();
  Deleted what = q.lastDestroyed == p ? q.last : Deleted{ElementKind::kEntity, "AcBrEntity"};
  q.lastDestroyed = nullptr;
  auto again = q.deleted.find(p);
  if (again != q.deleted.end()) {
    hoststrict::violation("delete", std::string(kAllocationKind) + " " + again->second.description,
                          "delete of an entity already deleted");
    placeDead(p, again->second.kind);
    return;
  }
  // Not made by new (or already freed): reported, and nothing is freed.
  if (!hoststrict::releaseAllocation(p, kAllocationKind, "delete")) return;
  placeDead(p, what.kind);
  q.order.push_back(p);
  q.deleted.emplace(p, std::move(what));
  if (q.order.size() > kQuarantineLimit) {
    void* oldest = q.order.front();
    q.order.pop_front();
    q.deleted.erase(oldest);
    std::free(oldest);
  }
}

bool makingDead() { return quarantine().makingDead; }

std::string deletedDescription(const void* p) {
  const Quarantine& q = quarantine();
  auto it = q.deleted.find(p);
  return it != q.deleted.end() ? "deleted " + it->second.description : "deleted AcBrEntity";
}

}  // namespace hostbr
