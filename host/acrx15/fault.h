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
  int fired = 0;       // calls it made fail (or gave its shape)
  std::string text;    // as given, for the fault log
};

// The shapes of result a fault may give, as bits: an operation accepts only those
// its calls can give, and a fault of another shape is refused when it is parsed.
enum Shape : unsigned {
  kShapeStatus = 1u << 0,  // =STATUS
  kShapeNull = 1u << 1,    // =null: no pointer (or the null id)
  kShapeId = 1u << 2,      // =@HANDLE: another object's id
  kShapeChain = 1u << 3,   // =chain:N
  kShapeCode = 1u << 4,    // =code:C
};

// One row of the catalogue that --help-faults prints and that parse checks against.
struct CatalogEntry {
  const char* operation;
  const char* library;
  const char* effect;              // what a fault of the operation does
  unsigned shapes = kShapeStatus;  // the Shape bits its faults may take
};
const std::vector<CatalogEntry>& catalog();
// Adds a library's rows to the catalogue (the texts are copied). Each library
// registers its own at load, usually through a static OperationRegistrar.
void registerOperations(const CatalogEntry* rows, size_t count);
struct OperationRegistrar {
  OperationRegistrar(const CatalogEntry* rows, size_t count) { registerOperations(rows, count); }
};

// Parses and arms one fault; false with a message for an unknown operation, a
// malformed text, text that is not UTF-8, or a shape the operation cannot give.
bool add(const std::string& text, std::string* error);
// Disarms every fault and forgets the fault log.
void clear();
// The armed faults, in the order given.
const std::vector<Fault>& faults();

// The fault log: one JSON object a line for each fault given, in order,
//   {"fault": TEXT, "met": CALLS, "fired": CALLS}
// with the calls that matched its operation and target and the calls it changed,
// so that a fault that was never reached can be told from one that fired.
// openLog creates (or empties) the file at once, so that a bad path is refused
// before the run; writeLog writes it, again at each call; both false with a message.
bool openLog(const std::string& path, std::string* error);
bool writeLog(std::string* error);
std::string logText();

// Fast test: is any fault armed for this operation (and not held off)?
bool armed(const char* operation);
// The number of faults given (add); 0 in an ordinary run, where every operation's
// fault check is then this one load.
extern size_t gFaultsGiven;
inline bool anyGiven() { return gFaultsGiven != 0; }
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
#define HOST_FAULT_ARMED(op) (hostfault::anyGiven() && hostfault::armed(op))
