// Naming, copying and describing boundary representation elements.
#include "acbr15/entity_data.h"

#include "acbr15/entity_allocation.h"
#include "acrx15/strict.h"

namespace hostbr {

// Gives the other sources one way to mark, copy and describe an element's state. Constructors mark
// the kind here; copies go through copyPath and copyIds, and messages through describe, which
// builds on className and idText. An element without state is passed over here, as happens when a
// deleted one is rebuilt in its old memory.
void EntityData::becomes(AcBrEntity& e, ElementKind kind) {
  if (EntityData* d = of(e)) {
    d->kind = kind;
  }
}

void EntityData::assign(const EntityData& other) {
  // The kind is left out below: an edge assigned from a brep takes its path but remains an edge.
  if (this == &other) return;
  copyPath(path, other.path);
  component = other.component;
}

void copyIds(AcDbObjectIdArray& to, const AcDbObjectIdArray& from) {
  if (&to == &from) return;
  // The length is set first so that each to[i] written below exists; ids beyond a shorter source
  // drop off.
  to.setLogicalLength(from.length());
  for (int i = 0; i < from.length(); ++i) to[i] = from[i];
}

void copyPath(AcDbFullSubentPath& to, const AcDbFullSubentPath& from) {
  copyIds(to.objectIds(), from.objectIds());
  to.subentId() = from.subentId();
}

const char* className(ElementKind kind) {
  switch (kind) {
    case ElementKind::kBrep: return "AcBrBrep";
    case ElementKind::kEdge: return "AcBrEdge";
    case ElementKind::kEntity: break;
  }
  return "AcBrEntity";
}

std::string idText(AcDbObjectId id) {
  if (id.isNull()) return "null";
  // A 64-bit handle takes up to 16 hex digits, plus the terminator.
  char buffer[17];
  id.handle().getIntoAsciiBuffer(buffer, sizeof buffer);
  return buffer;
}

namespace {

const char* subentName(AcDb::SubentType type) {
  switch (type) {
    case AcDb::kFaceSubentType: return "face";
    case AcDb::kEdgeSubentType: return "edge";
    case AcDb::kVertexSubentType: return "vertex";
    case AcDb::kNullSubentType: break;
  }
  // Null covers both no subentity and an unlisted type; describe tells them apart by testing the
  // type again.
  return nullptr;
}

}  // namespace

std::string describe(const EntityData& d) {
  std::string text = className(d.kind);
  const AcDbObjectIdArray& ids = d.path.objectIds();
  if (ids.isEmpty()) {
    text += " (no path)";
  } else {
    for (int i = 0; i < ids.length(); ++i) text += (i == 0 ? " " : "/") + idText(ids[i]);
    const AcDbSubentId& sub = d.path.subentId();
    if (const char* name = subentName(sub.type()))
      text += std::string(" ") + name + " " + std::to_string(sub.index());
    else if (sub.type() != AcDb::kNullSubentType)
      text += " subentity " + std::to_string(static_cast<int>(sub.type())) + ":" +
              std::to_string(sub.index());
  }
  if (!d.component.empty()) text += ", component \"" + d.component + "\"";
  return text;
}

EntityData* liveData(const AcBrEntity& e, const char* operation) {
  EntityData* d = EntityData::of(e);
  // The violation is reported here, so callers only have to test for null and return.
  if (!d)
    hoststrict::violation(operation, std::string(kAllocationKind) + " " + deletedDescription(&e),
                          "use of an entity already deleted");
  return d;
}

std::string describeTracked(const void* p) {
  // Storage is tracked before the constructor runs; its cleared memory then reads as a null state,
  // hence the fallback text.
  const EntityData* d = EntityData::of(*static_cast<const AcBrEntity*>(p));
  return d ? describe(*d) : "AcBrEntity (no path)";
}

}  // namespace hostbr
