// What a result-buffer record of a type code holds. Stand-in only.
#pragma once

namespace hostutil {
// A text in resval.rstring, owned by the record.
bool groupCodeHoldsString(int code);
// A point in resval.rpoint.
bool groupCodeHoldsPoint(int code);
}  // namespace hostutil
