// Where a string a result buffer holds lies, so that acutRelRb frees only what
// can be a module's allocation. Stand-in only.
#pragma once

namespace hostutil {

// Why a string must not be freed ("lent by the host", "in the module's image",
// "on the stack", "at an address that is not mapped"), or null when it may be a
// heap allocation. A string already freed cannot be told apart from one that is
// not: the sanitizers see that.
const char* whyNotFreeable(const void* text);

}  // namespace hostutil
