// The editor's answer to a fault armed for one of its calls. Stand-in only.
#pragma once
#include <initializer_list>
#include <string>

#include "acrx15/fault.h"

namespace hostacad {

// The fault that fires for this call of an editor function, or null.
inline const hostfault::Fault* editorFault(const char* operation,
                                           std::initializer_list<std::string> targets = {}) {
  if (!HOST_FAULT_ARMED(operation)) return nullptr;
  return hostfault::fire(operation, targets);
}

// A status fault of an editor call fails unless it is RTNORM; a failing one has
// no other effect, so the call returns it at once.
bool editorFaultFails(const hostfault::Fault* fault);

}  // namespace hostacad
