// Where module code runs: the host notes the module and the function it calls
// (a command, an entry message, a class's filer function) while the call lasts, so
// that what the module does meanwhile is attributed to it (the classes it
// registers, the process it ends), and an exception leaving the call is caught and
// reported instead of ending the process. Stand-in only.
#pragma once
#include <exception>
#include <new>
#include <string>

namespace hostrx {

struct ModuleCode {
  const void* module = nullptr;  // the module's handle (appId)
  std::string name;              // the module's name
  std::string function;          // what the host called: "command NAME", ...
};

// Notes the call for as long as it lives; calls nest.
class ModuleCodeScope {
 public:
  ModuleCodeScope(const void* module, const std::string& function);
  ~ModuleCodeScope();
  ModuleCodeScope(const ModuleCodeScope&) = delete;
  ModuleCodeScope& operator=(const ModuleCodeScope&) = delete;
};

// The innermost call into module code, or null while only host code runs.
const ModuleCode* runningModuleCode();

// The name under which a module was loaded, by its handle (set by the loader).
void nameModule(const void* module, const std::string& name);
void forgetModuleName(const void* module);
// Its name, or "a module" when the handle is none the loader named.
std::string moduleNameOf(const void* module);

// What an exception that left module code says: "an exception left it: "WHAT""
// or that it is no std::exception.
std::string exceptionText(const std::exception* caught);
// Reports one: a violation naming the module, the function and exceptionText.
void reportModuleException(const void* module, const std::string& function,
                           const std::exception* caught);

// Calls f as module code. An exception leaving it makes the call fail (false): it
// is reported as a violation, or, when thrown is given (a filer function, whose
// failure refuses the read or the save), described there for the caller's error.
// std::bad_alloc goes on to the host's handling of memory that runs out.
template <class F>
bool callModuleCode(const void* module, const std::string& function, F&& f,
                    std::string* thrown = nullptr) {
  ModuleCodeScope scope(module, function);
  try {
    f();
    return true;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& e) {
    if (thrown) *thrown = exceptionText(&e);
    else reportModuleException(module, function, &e);
  } catch (...) {
    if (thrown) *thrown = exceptionText(nullptr);
    else reportModuleException(module, function, nullptr);
  }
  return false;
}

}  // namespace hostrx
