// Faults on demand: a host or mcadapi operation made to fail (or to give a chosen
// shape) from a test or from the command line, as
//   OPERATION[:TARGET][#N]=STATUS
// Stand-in only; modules never see this header.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace hostfault {

struct Fault {
  enum Kind { kStatus, kId, kNull, kChain, kCode };
  std::string operation;
  std::string target;  // empty: any target; compared ignoring case
  int nth = 0;         // 0: every matching call; else only the nth (1-based)
  Kind kind = kStatus;
  int64_t status = 0;  // kStatus: the result to return
  std::string handle;  // kId: HANDLE of "=@HANDLE" (no @), the object whose id the call gives
  int number = 0;      // kChain: records in the chain; kCode: type code of the third
  int matched = 0;     // matching calls seen so far
};

// One row of the catalogue that --help-faults prints and that parse checks against.
struct CatalogEntry {
  const char* operation;
  const char* library;
  const char* effect;  // what a fault of the operation does
};
const std::vector<CatalogEntry>& catalog();
// Adds a library's rows to the catalogue (the texts are copied). Each library
// registers its own at load, usually through a static OperationRegistrar.
void registerOperations(const CatalogEntry* rows, size_t count);
struct OperationRegistrar {
  OperationRegistrar(const CatalogEntry* rows, size_t count) { registerOperations(rows, count); }
};

// Parses and arms one fault; false with a message for an unknown operation or a
// malformed text.
bool add(const std::string& text, std::string* error);
void clear();

// Fast test: is any fault armed for this operation (and not held off)?
bool armed(const char* operation);
// The fault that fires for this call, or null. targets are every name the call's
// object goes by (handle, symbol name, container keyword, component name); a fault
// with a target fires when one of them equals it ignoring case.
const Fault* fire(const char* operation, std::initializer_list<std::string> targets);
const Fault* fire(const char* operation, const std::vector<std::string>& targets);

// The host's own work (a selection the editor makes from the script, the picture
// of the drawing) is not a module's call: between holdOff() and resume(), armed()
// is false for every operation and no fault fires or counts a call. Nests.
void holdOff();
void resume();
struct HoldOff {
  HoldOff() { holdOff(); }
  ~HoldOff() { resume(); }
  HoldOff(const HoldOff&) = delete;
  HoldOff& operator=(const HoldOff&) = delete;
};

}  // namespace hostfault

// The usual form at the top of a stand-in operation:
//   if (HOST_FAULT_ARMED("upgradeOpen"))
//     if (auto* f = hostfault::fire("upgradeOpen", {handleText, name})) ...
#define HOST_FAULT_ARMED(op) (hostfault::armed(op))
