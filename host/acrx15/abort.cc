// acrx_abort: the message on the command line, then the host ends at once: with
// status 3 (nothing saved), or 2 when the drawing was saved before.
#include <cstdarg>
#include <cstdio>
#include <unistd.h>

#include "acrx15/console.h"
#include "acrx15/fault.h"
#include "acrx15/run_end.h"
#include "acrx15/strict.h"
#include "rxregsvc.h"

void acrx_abort(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string message = hostconsole::formatv(format, args);
  va_end(args);
  hostconsole::write(message);
  hostconsole::flush();
  hoststrict::setAborted();
  hostfault::writeLog(nullptr);  // the faults met up to the abort
  std::fflush(stderr);
  _exit(hostrx::moduleEndStatus());  // no exit handlers: the drawing must not be saved
}
