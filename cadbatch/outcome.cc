/*
 * Translates between a process's wait status, the outcome of a drawing and the outcome's name in
 * text.
 */
#include "cadbatch/outcome.h"

#include <sys/wait.h>

namespace cadbatch {
namespace {

// Indexed by the enum's value, so the order must follow Outcome, and outcomeFromName searches the
// same table.
const char* const kNames[kOutcomeCount] = {"done",    "refused", "rule broken",
                                           "aborted", "crashed", "timed out"};

}  // namespace

const char* outcomeName(Outcome outcome) { return kNames[static_cast<int>(outcome)]; }

bool outcomeFromName(const std::string& name, Outcome* outcome) {
  for (int i = 0; i < kOutcomeCount; ++i) {
    if (name == kNames[i]) {
      *outcome = static_cast<Outcome>(i);
      return true;
    }
  }
  return false;
}

Outcome outcomeFromWaitStatus(int waitStatus, bool timedOut) {
  // Tested first: a process killed for its time limit ended by a signal and would otherwise count
  // as crashed.
  if (timedOut) return Outcome::kTimedOut;
  if (!WIFEXITED(waitStatus)) return Outcome::kCrashed;
  switch (WEXITSTATUS(waitStatus)) {
    case 0: return Outcome::kDone;
    case 1: return Outcome::kRefused;
    case 2: return Outcome::kRuleBroken;
    case 3: return Outcome::kAborted;
    default: return Outcome::kCrashed;
  }
}

int exitFromWaitStatus(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  // A process ended by SIGKILL gives -9, which no exit status can equal.
  if (WIFSIGNALED(waitStatus)) return -WTERMSIG(waitStatus);
  return -1;
}

}  // namespace cadbatch
