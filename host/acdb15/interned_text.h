// Texts that many objects share (the application and class names of proxies):
// each distinct text is kept once for the life of the process and objects hold a
// pointer to it. A text may hold a NUL. Stand-in only.
#pragma once
#include <string>
#include <string_view>

namespace hostdb {

// The one kept copy of a text; its address never changes.
const std::string* internText(std::string_view text);

}  // namespace hostdb
