// The backtrace of a violation and the stop that follows it.
#include "acrx15/violation_stop.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "acrx15/console.h"
#include "acrx15/fault.h"

namespace hoststrict {
namespace {

// The one-word answers of addr2line for an offset in a file: "function at
// file:line", or "" when it cannot tell (no addr2line, no debug information).
std::string whereIs(const char* file, uintptr_t offset) {
  std::string quoted = "'";
  for (const char* p = file; *p; ++p) quoted += *p == '\'' ? std::string("'\\''") : std::string(1, *p);
  quoted += "'";
  char command[4200];
  std::snprintf(command, sizeof command,
                "addr2line -f -C -e %s 0x%" PRIxPTR " 2>/dev/null", quoted.c_str(), offset);
  FILE* pipe = popen(command, "r");
  if (!pipe) return std::string();
  char function[1024] = "", line[1024] = "";
  bool ok = std::fgets(function, sizeof function, pipe) && std::fgets(line, sizeof line, pipe);
  pclose(pipe);
  if (!ok) return std::string();
  std::string f(function), l(line);
  while (!f.empty() && f.back() == '\n') f.pop_back();
  while (!l.empty() && l.back() == '\n') l.pop_back();
  if (f == "??" && l.compare(0, 2, "??") == 0) return std::string();
  return f + " at " + l;
}

}  // namespace

void printFrames(void* const* frames, int n) {
  for (int i = 0; i < n; ++i) {
    Dl_info info;
    // A return address points after its call: look up the call itself.
    uintptr_t address = reinterpret_cast<uintptr_t>(frames[i]) - 1;
    if (!dladdr(reinterpret_cast<void*>(address), &info) || !info.dli_fname) {
      std::fprintf(stderr, "  #%d %p\n", i + 1, frames[i]);
      continue;
    }
    uintptr_t offset = address - reinterpret_cast<uintptr_t>(info.dli_fbase);
    std::string where = whereIs(info.dli_fname, offset);
    if (where.empty() && info.dli_sname) where = info.dli_sname;
    std::fprintf(stderr, "  #%d %s(+0x%" PRIxPTR ")%s%s\n", i + 1, info.dli_fname, offset,
                 where.empty() ? "" : " ", where.c_str());
  }
  std::fflush(stderr);
}

void printBacktrace() {
  void* frames[64];
  int n = backtrace(frames, 64);
  std::fprintf(stderr, "backtrace (most recent call first):\n");
  if (n > 1) printFrames(frames + 1, n - 1);  // frame 0 is this function
}

void stopRun(int status) {
  hostfault::writeLog(nullptr);  // the faults met up to the stop
  hostconsole::flush();
  std::fflush(stderr);
  _exit(status);
}

}  // namespace hoststrict
