// How the strict host sees what a module gives back with free and delete[]: the
// module is linked with --wrap=free, --wrap=_ZdaPv and --wrap=_ZdaPvm, so its own
// calls come here first. A host allocation is untracked (given back as the wrong
// kind is a violation) and then freed the way it was made; anything else goes
// straight on to the real function.
#include <cstddef>
#include <string>

#include "acrx15/strict.h"
#include "sdk/deallocation_kinds.h"

extern "C" {
void __real_free(void* p);
void __real__ZdaPv(void* p);
void __real__ZdaPvm(void* p, std::size_t size);
void __wrap_free(void* p);
void __wrap__ZdaPv(void* p);
void __wrap__ZdaPvm(void* p, std::size_t size);
}

namespace {

// Gives back a tracked p that the module handed to operation as expected. Returns
// false when p is no host allocation, so that the caller frees it as usual.
bool giveBack(void* p, const char* expected, const char* operation) {
  if (!p) return false;
  std::string kind = hoststrict::allocationKind(p);
  if (kind.empty()) return false;
  hoststrict::releaseAllocation(p, expected, operation);  // reports a wrong kind
  // Freed the way it was made, so that a wrong kind costs a violation, not the heap.
  if (kind == hostsdk::kFreedKind)
    __real_free(p);
  else if (kind == hostsdk::kArrayKind)
    __real__ZdaPv(p);
  // Any other kind is an object the host made otherwise: its memory is left alone.
  return true;
}

}  // namespace

extern "C" void __wrap_free(void* p) {
  if (!giveBack(p, hostsdk::kFreedKind, "free")) __real_free(p);
}

extern "C" void __wrap__ZdaPv(void* p) {
  if (!giveBack(p, hostsdk::kArrayKind, "delete[]")) __real__ZdaPv(p);
}

extern "C" void __wrap__ZdaPvm(void* p, std::size_t size) {
  if (!giveBack(p, hostsdk::kArrayKind, "delete[]")) __real__ZdaPvm(p, size);
}
