// A module that ends the process itself (exit, _exit, _Exit, quick_exit) would end
// the run with its own status and nothing saved: a module is linked with --wrap of
// those functions, so that its calls come here. The host reports it and ends with
// status 3 (nothing saved), or 2 when the drawing was already saved.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "acrx15/console.h"
#include "acrx15/fault.h"
#include "acrx15/module_code.h"
#include "acrx15/run_end.h"
#include "acrx15/strict.h"

extern "C" {
[[noreturn]] void __real__exit(int status);
[[noreturn]] void __wrap_exit(int status);
[[noreturn]] void __wrap__exit(int status);
[[noreturn]] void __wrap__Exit(int status);
[[noreturn]] void __wrap_quick_exit(int status);
}

namespace {

[[noreturn]] void endedByModule(const char* function, int status) {
  const hostrx::ModuleCode* code = hostrx::runningModuleCode();
  std::string where = code ? code->function : std::string("a module's code");
  std::string object = code ? "module " + code->name : std::string("a module");
  std::string what =
      "the module ended the process in " + where + " (status " + std::to_string(status) + ")" +
      (hostrx::drawingSaved() ? "; the drawing was saved before" : "; nothing saved");
  hostconsole::flush();
  hoststrict::violation(function, object, what);
  hostfault::writeLog(nullptr);  // the faults met up to here
  std::fflush(stderr);
  // The real _exit (this file is linked into the module, wraps and all): no exit
  // handlers run, so nothing more is saved.
  __real__exit(hostrx::moduleEndStatus());
}

}  // namespace

extern "C" void __wrap_exit(int status) { endedByModule("exit", status); }
extern "C" void __wrap__exit(int status) { endedByModule("_exit", status); }
extern "C" void __wrap__Exit(int status) { endedByModule("_Exit", status); }
extern "C" void __wrap_quick_exit(int status) { endedByModule("quick_exit", status); }
