// How the strict host sees what a module gives back with free, delete[] and
// delete: the module is linked with --wrap=free, --wrap=_ZdaPv, --wrap=_ZdaPvm,
// --wrap=_ZdlPv and --wrap=_ZdlPvm, so its own calls come here first. Text the
// host lent is refused; a host copy is untracked (given back the wrong way is a
// violation) and kept out of the heap until the command ends, so that giving it
// back again is seen; anything else goes straight on to the real function.
#include <cstddef>
#include <string>

#include "acrx15/strict.h"
#include "sdk/deallocation_kinds.h"

extern "C" {
void __real_free(void* p);
void __real__ZdaPv(void* p);
void __real__ZdaPvm(void* p, std::size_t size);
void __real__ZdlPv(void* p);
void __real__ZdlPvm(void* p, std::size_t size);
void __wrap_free(void* p);
void __wrap__ZdaPv(void* p);
void __wrap__ZdaPvm(void* p, std::size_t size);
void __wrap__ZdlPv(void* p);
void __wrap__ZdlPvm(void* p, std::size_t size);
}

namespace {

enum class Way { kFree, kDeleteArray, kDelete };

// Gives back a p that the module handed to operation. Returns false when p is
// none of the host's, so that the caller gives it back as usual.
bool giveBack(void* p, Way way, const char* operation) {
  if (!p) return false;
  if (hoststrict::lentAs(p)) {
    hoststrict::refuseLent(p, operation);
    return true;
  }
  if (const std::string* was = hoststrict::givenBackAs(p)) {
    hoststrict::violation(operation, *was, "given back a second time; refused");
    return true;
  }
  std::string kind = hoststrict::allocationKind(p);
  if (kind.empty()) return false;
  bool malloced = kind == hostsdk::kFreedKind || kind == hostsdk::kCopyKind;
  if (!malloced && kind != hostsdk::kArrayKind) {
    // Another kind of host allocation: free and delete[] are never its way, and
    // a scalar delete reaches here only for a record the host made without new.
    hoststrict::givenBackWrongly(p, operation);
    return true;
  }
  std::string what = hoststrict::describeAllocation(p);
  const char* expected = way == Way::kFree ? (malloced ? kind.c_str() : hostsdk::kFreedKind)
                         : way == Way::kDeleteArray ? hostsdk::kArrayKind
                                                    : "allocation given back with delete";
  hoststrict::releaseAllocation(p, expected, operation);  // reports a wrong kind
  // Released the way it was made, by the host at the command's end: a wrong way
  // costs a violation, not the heap, and a second give back finds it here.
  hoststrict::keepGivenBack(p, what, !malloced);
  return true;
}

}  // namespace

extern "C" void __wrap_free(void* p) {
  if (!giveBack(p, Way::kFree, "free")) __real_free(p);
}

extern "C" void __wrap__ZdaPv(void* p) {
  if (!giveBack(p, Way::kDeleteArray, "delete[]")) __real__ZdaPv(p);
}

extern "C" void __wrap__ZdaPvm(void* p, std::size_t size) {
  if (!giveBack(p, Way::kDeleteArray, "delete[]")) __real__ZdaPvm(p, size);
}

extern "C" void __wrap__ZdlPv(void* p) {
  if (!giveBack(p, Way::kDelete, "delete")) __real__ZdlPv(p);
}

extern "C" void __wrap__ZdlPvm(void* p, std::size_t size) {
  if (!giveBack(p, Way::kDelete, "delete")) __real__ZdlPvm(p, size);
}

namespace {
// Runs when a module that links these wraps is loaded.
struct WrappedModule {
  WrappedModule() { hoststrict::noteWrappedModule(); }
} gWrappedModule;
}  // namespace
