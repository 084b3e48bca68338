// Fuzz target of the --fault parser: every line of the input is one fault text.
// A text is refused with a one-line reason, or armed as a fault of an operation
// that the catalogue lists; an armed fault fires only for its operation, and
// clearing disarms everything.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "acrx15/fault.h"
#include "fuzz/fuzz_check.h"

using fuzzcheck::require;

namespace {

bool inCatalog(const std::string& operation) {
  for (const hostfault::CatalogEntry& row : hostfault::catalog())
    if (operation == row.operation) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> accepted;
  size_t start = 0;
  while (start <= input.size() && accepted.size() < 8) {
    size_t end = input.find('\n', start);
    if (end == std::string::npos) end = input.size();
    std::string text = input.substr(start, end - start);
    start = end + 1;
    std::string error;
    if (!hostfault::add(text, &error)) {
      require(!error.empty(), "a refused fault without a reason: " + text);
      require(error.find('\n') == std::string::npos, "a reason of more than one line: " + error);
      continue;
    }
    accepted.push_back(text);
  }
  // What was armed is a catalogued operation; the text up to the first of ":#="
  // names it.
  for (const std::string& text : accepted) {
    std::string operation = text.substr(0, text.find_first_of(":#="));
    require(inCatalog(operation), "armed a fault of an operation not in the catalogue: " + text);
    require(hostfault::armed(operation.c_str()), "an accepted fault that is not armed: " + text);
    // Calls with and without targets, as the operations make them.
    for (int call = 0; call < 3; ++call) {
      hostfault::fire(operation.c_str(), {});
      hostfault::fire(operation.c_str(), {"1F", "Model_Space", operation});
    }
    {
      hostfault::HoldOff off;
      require(!hostfault::armed(operation.c_str()), "a fault armed while the host holds off");
      require(hostfault::fire(operation.c_str(), {}) == nullptr, "a fault fired while held off");
    }
  }
  require(!hostfault::armed("no such operation"), "a fault armed for an unknown operation");
  hostfault::clear();
  for (const std::string& text : accepted) {
    std::string operation = text.substr(0, text.find_first_of(":#="));
    require(!hostfault::armed(operation.c_str()), "a fault still armed after clear: " + text);
  }
  return 0;
}
