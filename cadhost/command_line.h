// The command line of cadhost.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace cadhost {

struct Options {
  bool help = false;
  bool helpFaults = false;
  std::string drawing;  // empty: a new drawing
  std::vector<std::string> loads;
  std::string script = "-";  // "-": standard input
  std::string save;
  std::string svg;
  std::vector<std::pair<std::string, std::string>> sets;  // name, value
  std::vector<std::string> faults;
};

extern const char* const kUsage;

// False with a message for an unknown option, a missing value, an option given
// twice that may be given once, or a --set without "=".
bool parseCommandLine(int argc, const char* const* argv, Options* options, std::string* error);

}  // namespace cadhost
