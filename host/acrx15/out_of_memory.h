// The end of a run that ran out of memory: one line on standard error naming the
// drawing and where the memory ran out, and the process ends at once, without
// saving (a save in progress leaves its target as it was).
#pragma once
#include <string>

namespace hostmemory {

// The status of a run that ran out during a command or a save: nothing saved, as
// after an abort. Out of memory while reading is the status of any drawing refused.
constexpr int kOutOfMemoryStatus = 3;

// A copy of text for the heap (strdup), or std::bad_alloc: a copy is never null.
char* copyText(const char* text);

// The drawing the line names: its file, or what stands for a new one.
void setDrawingName(const std::string& name);
// "cadhost: NAME: out of memory WHERE[ COMMAND]" ("while reading", "during" and
// the command, "while saving"), then _exit(status). Nothing is allocated on the way.
[[noreturn]] void endOutOfMemory(const char* where, const char* command, int status);

// From here on, a std::bad_alloc that nothing catches ends the run with the same
// line ("out of memory", "... after the save" once cadhost saved the drawing) and
// status 3, or 1 after the save, instead of terminate's abort.
void endUncaughtOutOfMemory();

}  // namespace hostmemory
