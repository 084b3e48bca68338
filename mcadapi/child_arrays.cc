// The components placed directly in a definition or a sub-assembly: a new[]
// array of new keys, tracked until the caller gives it back with delete[].
#include "acrx15/strict.h"
#include "assembly_node.h"
#include "call_faults.h"
#include "json/json.h"
#include "sdk/deallocation_kinds.h"

namespace {
const hoststrict::KindDescription kArrays(hostsdk::kArrayKind, "delete[]");
}

namespace mcadapi {
namespace {

// Keys for every item of list, each keeping the parent's accumulated transform.
AmiCompKey** newChildArray(const KeyData& parent, const AcGeMatrix3d& transform,
                           const hjson::Value& list, long* count) {
  const std::vector<hjson::Value>& items = list.items();
  auto** children = new AmiCompKey*[items.size()];  // a real allocation also for none
  hoststrict::trackAllocation(children, hostsdk::kArrayKind,
                              "of " + std::to_string(items.size()) + " components of " + parent.name);
  for (size_t i = 0; i < items.size(); ++i) {
    KeyData child;
    child.db = parent.db;
    child.node = &items[i];
    child.parent = transform;
    const std::string* name = componentName(&items[i]);
    child.name = name ? *name : std::string();
    children[i] = newCompKey(child);
  }
  *count = static_cast<long>(items.size());
  return children;
}

// The children of key; an empty list is a failure for a definition (the master's
// "no components"), an empty array for a sub-assembly.
AmiStatus children(const KeyData& key, bool emptyFails, long* count, AmiCompKey*** out) {
  if (!key.master && !isComponentObject(key.node)) return amiFailure(kAmiNotLeafCode);
  if (!key.master && isLeafComponent(*key.node)) return amiFailure(kAmiNotLeafCode);
  const hjson::Value* list = childList(key);
  if (!list || (emptyFails && list->items().empty())) return amiFailure(kAmiNoChildrenCode);
  AcGeMatrix3d transform;
  AmiStatus status = accumulatedTransform(key, &transform);
  if (status != 0) return status;
  *out = newChildArray(key, transform, *list, count);
  return 0;
}

AmiStatus childQuery(const char* operation, KeyData::Kind kind, AmiObjectKey* keyIn,
                     long& count, AmiCompKey**& out) {
  KeyData* key = liveKey(keyIn, operation);
  if (!key || key->kind != kind) return amiFailure(kAmiBadKeyCode);
  CallFault fault = callFault(operation, key->name);
  if (fault.action == CallFault::kFail) return fault.status;
  if (fault.action == CallFault::kNull) {
    count = 0;
    out = nullptr;
    return 0;
  }
  return fault.finish(children(*key, kind == KeyData::kDefinition, &count, &out));
}

}  // namespace
}  // namespace mcadapi

AmiStatus amiGetCompDefChildren(AmiCompDefKey* defKey, long& count, AmiCompKey**& children) {
  return mcadapi::childQuery("amiGetCompDefChildren", mcadapi::KeyData::kDefinition, defKey,
                             count, children);
}

AmiStatus amiGetCompChildren(AmiCompKey* compKey, long& count, AmiCompKey**& children) {
  return mcadapi::childQuery("amiGetCompChildren", mcadapi::KeyData::kComponent, compKey, count,
                             children);
}
