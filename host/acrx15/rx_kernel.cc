// The kernel service: makes the runtime dictionaries that modules own.
#include "acrx15/fault.h"
#include "acrx15/sys_registry.h"

namespace hostrx {
namespace {

class HostKernel : public AcRxKernel {
 public:
  AcRxDictionary* newAcRxDictionary(bool sorted, bool ignoreCase) override {
    if (HOST_FAULT_ARMED("newAcRxDictionary"))
      if (const hostfault::Fault* f = hostfault::fire("newAcRxDictionary", {}))
        if (f->kind == hostfault::Fault::kNull) return nullptr;
    return new RuntimeDictionary(sorted, ignoreCase, true);
  }
};

}  // namespace

AcRxKernel* makeKernel() { return new HostKernel; }

}  // namespace hostrx
