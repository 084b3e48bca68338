/*
 * Prints errors and warnings by one path to standard error.
 */
#include "cadhost/program_message.h"

#include <cstdio>

#include "acrx15/console.h"

namespace cadhost {

void programError(const std::string& message) {
  // Comes before the print, so the message joins no unfinished transcript line.
  hostconsole::beginErrorLine();
  std::fprintf(stderr, "cadhost: %s\n", message.c_str());
  std::fflush(stderr);
}

void programWarning(const std::string& message) { programError("warning: " + message); }

}  // namespace cadhost
