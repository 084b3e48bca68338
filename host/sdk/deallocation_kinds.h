// The kinds of host allocation that a module gives back with free and with
// delete[]: the strict host tracks them under these names, and the module's link
// wraps free and operator delete[] to untrack them (module_deallocation.cc).
#pragma once

namespace hostsdk {

constexpr char kFreedKind[] = "mcadapi name";     // malloc'd, given back with free
constexpr char kArrayKind[] = "mcadapi array";    // new[], given back with delete[]
constexpr char kCopyKind[] = "copy of host text";  // malloc'd, given back with free

}  // namespace hostsdk
