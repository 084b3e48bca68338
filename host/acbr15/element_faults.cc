// Faults on the boundary representation library's operations.
#include "acbr15/element_faults.h"

#include <cstdint>
#include <vector>

#include "acbr15/entity_data.h"
#include "acrx15/fault.h"

namespace hostbr {

// Offers the component name and the last id's handle as targets, and accepts only a status fault
// with a non-zero status. *es stays untouched on false, so callers read it only after true.
bool statusFault(const char* op, const AcDbObjectIdArray& ids, const std::string& component,
                 AcBr::ErrorStatus* es) {
  if (!HOST_FAULT_ARMED(op)) return false;
  std::vector<std::string> targets;
  if (!component.empty()) targets.push_back(component);
  // The empty test comes first because last() needs an element.
  if (!ids.isEmpty() && !ids.last().isNull()) targets.push_back(idText(ids.last()));
  const hostfault::Fault* f = hostfault::fire(op, targets);
  if (!f || f->kind != hostfault::Fault::kStatus || f->status == 0) return false;
  *es = static_cast<AcBr::ErrorStatus>(static_cast<int32_t>(static_cast<uint32_t>(f->status)));
  return true;
}

}  // namespace hostbr
