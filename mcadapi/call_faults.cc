// Reading the armed faults for one call of this module.
#include "call_faults.h"

#include "acrx15/fault.h"
#include "status_word.h"

namespace mcadapi {

CallFault callFault(const char* operation, const std::string& target) {
  CallFault out;
  if (!HOST_FAULT_ARMED(operation)) return out;
  const hostfault::Fault* f = hostfault::fire(operation, {target});
  if (!f) return out;
  if (f->kind == hostfault::Fault::kNull) {
    out.action = CallFault::kNull;
  } else if (f->kind == hostfault::Fault::kStatus) {
    out.status = static_cast<AmiStatus>(f->status);
    // A status such as 0x80000000 has none of bits 17 to 29 set, so it does not count as failing:
    // the call still runs, and finish() returns that status in place of 0.
    out.action = statusFails(out.status) ? CallFault::kFail : CallFault::kSucceed;
  }
  return out;
}

}  // namespace mcadapi
