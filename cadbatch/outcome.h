// How one drawing's run ended, read from cadhost's exit status.
#pragma once
#include <string>

namespace cadbatch {

enum class Outcome { kDone, kRefused, kRuleBroken, kAborted, kCrashed, kTimedOut };

constexpr int kOutcomeCount = 6;

// "done", "refused", "rule broken", "aborted", "crashed", "timed out".
const char* outcomeName(Outcome outcome);
// False for a name that is none of those.
bool outcomeFromName(const std::string& name, Outcome* outcome);

// From a wait status: exit 0 done, 1 refused (an unreadable drawing or any other bad
// run), 2 rule broken, 3 aborted; a signal, or an exit status that cadhost never
// gives (a sanitizer's, a failed exec), crashed. A process ended because it ran out
// of time is timed out whatever its status.
Outcome outcomeFromWaitStatus(int waitStatus, bool timedOut);

// The exit column: the exit status, or minus the signal that ended the process.
int exitFromWaitStatus(int waitStatus);

}  // namespace cadbatch
