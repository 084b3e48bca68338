// Names that ignore case (commands, groups, modules) are kept under their upper-case
// spelling, so that lookups are plain hash lookups.
#pragma once
#include <string>

namespace hostacad {

inline std::string upperKey(const std::string& name) {
  std::string key(name);
  for (char& c : key)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return key;
}

}  // namespace hostacad
