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

// Gives back a p that the module handed to operation (withFree: free, else
// delete[]). Returns false when p is none of the host's, so that the caller frees
// it as usual. Text the host lent is refused and left alone; a host allocation of
// another kind is reported and given back the way the host made it.
bool giveBack(void* p, bool withFree, const char* operation) {
  if (!p) return false;
  if (hoststrict::lentAs(p)) {
    hoststrict::refuseLent(p, operation);
    return true;
  }
  std::string kind = hoststrict::allocationKind(p);
  if (kind.empty()) return false;
  bool malloced = kind == hostsdk::kFreedKind || kind == hostsdk::kCopyKind;
  if (!malloced && kind != hostsdk::kArrayKind) {
    hoststrict::givenBackWrongly(p, operation);
    return true;
  }
  const char* expected = withFree ? (malloced ? kind.c_str() : hostsdk::kFreedKind)
                                  : hostsdk::kArrayKind;
  hoststrict::releaseAllocation(p, expected, operation);  // reports a wrong kind
  // Freed the way it was made, so that a wrong kind costs a violation, not the heap.
  if (malloced)
    __real_free(p);
  else
    __real__ZdaPv(p);
  return true;
}

}  // namespace

extern "C" void __wrap_free(void* p) {
  if (!giveBack(p, true, "free")) __real_free(p);
}

extern "C" void __wrap__ZdaPv(void* p) {
  if (!giveBack(p, false, "delete[]")) __real__ZdaPv(p);
}

extern "C" void __wrap__ZdaPvm(void* p, std::size_t size) {
  if (!giveBack(p, false, "delete[]")) __real__ZdaPvm(p, size);
}
