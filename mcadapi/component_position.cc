// Where a component's definition sits in the current space.
#include "assembly_node.h"
#include "call_faults.h"

AmiStatus amiGetCompPosition(AmiCompKey* compKey, AcGeMatrix3d& position) {
  using namespace mcadapi;
  KeyData* key = liveKey(compKey, "amiGetCompPosition");
  if (!key || key->kind != KeyData::kComponent) return amiFailure(kAmiBadKeyCode);
  CallFault fault = callFault("amiGetCompPosition", key->name);
  // A kNull fault has no pointer to clear here, so it goes on and the call runs as usual.
  if (fault.action == CallFault::kFail) return fault.status;
  AcGeMatrix3d transform;
  // The result goes into a local first, so a failure leaves the caller's matrix unchanged.
  AmiStatus status = accumulatedTransform(*key, &transform);
  if (status != 0) return status;
  position = transform;
  return fault.finish(0);
}
