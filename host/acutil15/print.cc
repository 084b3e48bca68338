// acutPrintf: printf-style text of any length on the command line.
#include <cstdarg>

#include "acrx15/console.h"
#include "acutads.h"

int acutPrintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = hostconsole::formatv(format, args);
  va_end(args);
  hostconsole::write(text);
  return static_cast<int>(text.size());
}
