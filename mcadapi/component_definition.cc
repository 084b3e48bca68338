// A component's definition, and whether a definition is a leaf.
#include "assembly_node.h"
#include "call_faults.h"

AmiStatus amiGetCompDef(AmiCompKey* compKey, AmiCompDefKey*& defKey) {
  using namespace mcadapi;
  KeyData* key = liveKey(compKey, "amiGetCompDef");
  if (!key || key->kind != KeyData::kComponent) return amiFailure(kAmiBadKeyCode);
  CallFault fault = callFault("amiGetCompDef", key->name);
  if (fault.action == CallFault::kFail) return fault.status;
  if (fault.action == CallFault::kNull) {
    defKey = nullptr;
    return 0;
  }
  // The definition reads the same component; it keeps the parent's transform so
  // that its children are placed as the component's are.
  defKey = newDefKey(*key);
  return fault.finish(0);
}

AmiStatus amiIsCompDefLeafNode(AmiCompDefKey* defKey, int& isLeaf) {
  using namespace mcadapi;
  KeyData* key = liveKey(defKey, "amiIsCompDefLeafNode");
  if (!key || key->kind != KeyData::kDefinition) return amiFailure(kAmiBadKeyCode);
  CallFault fault = callFault("amiIsCompDefLeafNode", key->name);
  if (fault.action == CallFault::kFail) return fault.status;
  if (key->master) {
    isLeaf = 0;  // the master definition holds the assembly
  } else if (!isComponentObject(key->node)) {
    return amiFailure(kAmiNotLeafCode);  // neither a leaf nor a sub-assembly
  } else {
    isLeaf = isLeafComponent(*key->node) ? 1 : 0;
  }
  return fault.finish(0);
}
