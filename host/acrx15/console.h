// The host's command line as the stand-in shows it: everything a module prints,
// every prompt and echo, in one ordered stream (standard output by default).
// Stand-in only.
#pragma once
#include <cstdarg>
#include <string>

namespace hostconsole {
void write(const std::string& text);
void write(const char* text, size_t length);
// Unit tests: collect the stream into *sink instead; null restores standard output.
void capture(std::string* sink);
void flush();
// The last character written to the stream ('\0' before any), so that the host
// can end the transcript with a line break.
char lastWritten();
// Before a line on standard error (a violation, the program's own error): flushes
// the stream and, when standard error goes where standard output goes (2>&1, one
// terminal) and the transcript stands mid-line, ends that line first, so that the
// error line starts on a line of its own. Leaves standard error ready to write.
void beginErrorLine();
// printf-style formatting of any length (shared by acutPrintf and acrx_abort).
std::string formatv(const char* format, va_list args);
}  // namespace hostconsole
