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

// Reports an exception that left module code: a violation naming the module, the
// function and what() (or that it is no std::exception).
void reportModuleException(const void* module, const std::string& function,
                           const std::exception* caught);

// Calls f as module code. An exception leaving it is reported and the call counts
// as failed (false); std::bad_alloc goes on to the host's handling of memory that
// runs out.
template <class F>
bool callModuleCode(const void* module, const std::string& function, F&& f) {
  ModuleCodeScope scope(module, function);
  try {
    f();
    return true;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& e) {
    reportModuleException(module, function, &e);
  } catch (...) {
    reportModuleException(module, function, nullptr);
  }
  return false;
}

}  // namespace hostrx
