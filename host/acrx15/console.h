// The host's command line as the stand-in shows it: everything a module prints,
// every prompt and echo, in one ordered stream (standard output by default).
// Stand-in only.
#pragma once
#include <string>

namespace hostconsole {
void write(const std::string& text);
void write(const char* text, size_t length);
// Unit tests: collect the stream into *sink instead; null restores standard output.
void capture(std::string* sink);
void flush();
}  // namespace hostconsole
