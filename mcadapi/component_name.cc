// A component's name: a malloc'd copy, tracked until the caller frees it.
#include <cstdlib>
#include <cstring>

#include "acrx15/strict.h"
#include "assembly_node.h"
#include "call_faults.h"
#include "sdk/deallocation_kinds.h"

namespace {
const hoststrict::KindDescription kNames(hostsdk::kFreedKind, "free");
}

AmiStatus amiGetCompName(AmiCompKey* compKey, char*& name) {
  using namespace mcadapi;
  KeyData* key = liveKey(compKey, "amiGetCompName");
  if (!key || key->kind != KeyData::kComponent) return amiFailure(kAmiBadKeyCode);
  CallFault fault = callFault("amiGetCompName", key->name);
  if (fault.action == CallFault::kFail) return fault.status;
  if (fault.action == CallFault::kNull) {
    name = nullptr;
    return 0;
  }
  const std::string* text = componentName(key->node);
  if (!text) return amiFailure(kAmiNoNameCode);
  // The extra byte holds the terminating null: a name of 4 bytes takes 5, and an empty name still
  // gives a 1-byte block that the caller must free.
  char* copy = static_cast<char*>(std::malloc(text->size() + 1));
  if (!copy) return amiFailure(kAmiNoNameCode);
  std::memcpy(copy, text->c_str(), text->size() + 1);
  hoststrict::trackAllocation(copy, hostsdk::kFreedKind, *text);
  // Set only after the copy is filled and tracked, so every failure return above leaves the
  // caller's pointer as it was passed.
  name = copy;
  return fault.finish(0);
}
