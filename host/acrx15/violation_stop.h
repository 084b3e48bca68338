// Ending a run at its first contract violation (cadhost --stop-at-violation), with
// a backtrace of the call that broke the rule, so that a module's author finds the
// line. Stand-in only.
#pragma once

namespace hoststrict {

// Prints the backtrace of the current call on standard error, one frame a line:
// the library, the offset in it and, where addr2line can tell, the function and
// its source line.
void printBacktrace();
// The same for frames recorded earlier (return addresses, most recent first).
void printFrames(void* const* frames, int count);
// Ends the process at once with the given status, after the transcript is flushed;
// nothing more runs (no save, no exit handlers).
[[noreturn]] void stopRun(int status);

}  // namespace hoststrict
