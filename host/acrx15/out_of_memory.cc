/*
 * Puts the out-of-memory line together on the stack, writes it straight to standard error and ends
 * the process. Callers reach endOutOfMemory directly; a std::bad_alloc that nothing caught reaches
 * it through onTerminate, which leaves other exceptions to the handler that was set before.
 */
#include "acrx15/out_of_memory.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>

#include "acrx15/console.h"
#include "acrx15/fault.h"
#include "acrx15/run_end.h"

namespace hostmemory {
namespace {

// The line is put together in fixed room: the heap is what ran out.
constexpr size_t kLineRoom = 4096;
char gName[kLineRoom / 2] = "new drawing";

void append(char* line, size_t* used, const char* text) {
  size_t n = std::strlen(text);
  // Cuts the text so that used stops at 4094 and the line break still fits.
  if (n > kLineRoom - 2 - *used) n = kLineRoom - 2 - *used;
  std::memcpy(line + *used, text, n);
  *used += n;
}

std::terminate_handler gPreviousTerminate = nullptr;

void onTerminate() {
  if (std::exception_ptr thrown = std::current_exception()) {
    try {
      std::rethrow_exception(thrown);
    } catch (const std::bad_alloc&) {
      // endOutOfMemory does not return, so the next line runs only when nothing was saved.
      if (hostrx::drawingSaved()) endOutOfMemory("after the save", nullptr, 1);
      endOutOfMemory("(nothing saved)", nullptr, kOutOfMemoryStatus);
    } catch (...) {
    }
  }
  if (gPreviousTerminate) gPreviousTerminate();
  std::abort();
}

}  // namespace

void endUncaughtOutOfMemory() { gPreviousTerminate = std::set_terminate(onTerminate); }

char* copyText(const char* text) {
  char* copy = strdup(text);
  if (!copy) throw std::bad_alloc();
  return copy;
}

void setDrawingName(const std::string& name) {
  // Cuts a long name to 2047 bytes, which leaves room in the line for the rest.
  std::snprintf(gName, sizeof gName, "%s", name.c_str());
}

void endOutOfMemory(const char* where, const char* command, int status) {
  char line[kLineRoom];
  size_t used = 0;
  append(line, &used, "cadhost: ");
  append(line, &used, gName);
  append(line, &used, ": out of memory ");
  append(line, &used, where);
  if (command) {
    append(line, &used, " ");
    append(line, &used, command);
  }
  line[used++] = '\n';
  // Needed here because _exit flushes no stdio buffers.
  hostconsole::flush();
  hostconsole::beginErrorLine();
  std::fflush(stderr);
  ssize_t written = ::write(STDERR_FILENO, line, used);
  (void)written;
  hostfault::writeLog(nullptr);
  _exit(status);
}

}  // namespace hostmemory
