// How the boundary representation library meets faults on demand. Stand-in only.
#pragma once
#include <string>

#include "brgbl.h"
#include "dbidar.h"

namespace hostbr {

// A failing (non-zero) status armed for this call on an element whose path runs
// through ids and that was made for component: true, with the status in *es. The
// call's targets are the component's name and the handle of the last id.
bool statusFault(const char* op, const AcDbObjectIdArray& ids, const std::string& component,
                 AcBr::ErrorStatus* es);

}  // namespace hostbr
