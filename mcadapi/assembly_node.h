// Reading one component of the drawing's assembly, gently: a damaged value makes
// the query that reads it fail with a status, never crash.
#pragma once
#include <string>

#include "gemat3d.h"
#include "key_registry.h"

namespace hjson {
class Value;
}

namespace mcadapi {

// The master definition's name, the only one a drawing has.
extern const char kMasterName[];

// The component's name, or null when it has none or it is not a text.
const std::string* componentName(const hjson::Value* node);
// A leaf has no "components"; false for a value that is no component object.
bool isComponentObject(const hjson::Value* node);
bool isLeafComponent(const hjson::Value& node);
// The placement in the parent (identity when absent); false when it is not four
// rows of four finite numbers with the last row 0 0 0 1.
bool componentPlacement(const hjson::Value& node, AcGeMatrix3d* placement);
// The key's own accumulated transform: its parent's times its placement (the
// identity for the master definition).
AmiStatus accumulatedTransform(const KeyData& key, AcGeMatrix3d* transform);
// The list of components directly inside the key's node, or null when there is
// none (no assembly, a leaf, or a value that is no list).
const hjson::Value* childList(const KeyData& key);

}  // namespace mcadapi
