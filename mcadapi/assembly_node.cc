// The assembly as the drawing file keeps it: component objects with "name",
// "position", "solid" and, for a sub-assembly, "components".
#include "assembly_node.h"

#include <cmath>

#include "json/json.h"

namespace mcadapi {

const char kMasterName[] = "Designer_Assemblies";

// The pointer leads into the node's own text and lives no longer than it. An empty name is still a
// name, not null.
const std::string* componentName(const hjson::Value* node) {
  if (!node || !node->isObject()) return nullptr;
  const hjson::Value* name = node->find("name");
  return name && name->isString() ? &name->asString() : nullptr;
}

bool isComponentObject(const hjson::Value* node) { return node && node->isObject(); }

// The key's presence decides, not its value: an empty list or a number under "components" is no
// leaf either. A value that is no object has no members and would pass as a leaf, so
// isComponentObject comes first.
bool isLeafComponent(const hjson::Value& node) { return node.find("components") == nullptr; }

bool componentPlacement(const hjson::Value& node, AcGeMatrix3d* placement) {
  placement->setToIdentity();
  const hjson::Value* p = node.find("position");
  if (!p) return true;
  if (!p->isArray() || p->items().size() != 4) return false;
  // Filled aside, so that a bad value halfway leaves the identity in *placement.
  AcGeMatrix3d m;
  for (unsigned r = 0; r < 4; ++r) {
    const hjson::Value& row = p->items()[r];
    if (!row.isArray() || row.items().size() != 4) return false;
    for (unsigned c = 0; c < 4; ++c) {
      const hjson::Value& v = row.items()[c];
      if (!v.isNumber() || !std::isfinite(v.asNumber())) return false;
      m.entry[r][c] = v.asNumber();
    }
  }
  if (m.entry[3][0] != 0 || m.entry[3][1] != 0 || m.entry[3][2] != 0 || m.entry[3][3] != 1)
    return false;
  *placement = m;
  return true;
}

AmiStatus accumulatedTransform(const KeyData& key, AcGeMatrix3d* transform) {
  if (key.master) {
    transform->setToIdentity();
    return 0;
  }
  AcGeMatrix3d placement;
  // The placement applies first, then the parent: a shift of 5 along x inside a parent shifted by
  // 10 gives 15 in entry[0][3]. On failure *transform is not written.
  if (!isComponentObject(key.node) || !componentPlacement(*key.node, &placement))
    return amiFailure(kAmiBadPositionCode);
  *transform = key.parent * placement;
  return 0;
}

const hjson::Value* childList(const KeyData& key) {
  if (!isComponentObject(key.node)) return nullptr;
  const hjson::Value* list = key.node->find("components");
  return list && list->isArray() ? list : nullptr;
}

}  // namespace mcadapi
