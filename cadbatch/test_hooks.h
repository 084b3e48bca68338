// Test hooks, read from the environment; unset, they do nothing.
//
// CADBATCH_TEST_KILL_AFTER=MOMENT:N makes cadbatch end itself by SIGKILL
// at the N-th time it passes MOMENT, so that a test reaches a moment between two
// steps of a drawing every time ("backup": the backup of an input is kept and the
// save over it has not started; "copy": the save over the input ended and its row
// is not yet in the log).
//
// CADBATCH_TEST_FAULT=FAULT arms one of the host's faults in cadbatch itself, as
// cadhost's --fault does (e.g. syncFolder:r.csv=5 for the folder sync after a
// report is renamed into place), or one of cadbatch's own: keepBackup (a backup
// that cannot be made), lockLog (a file system without flock), checkBeforeSet (the
// check before the set passed unmade, so that a drawing's cadhost meets a module
// that does not load).
#pragma once
#include <string>

namespace cadbatch {

// False with a message for a fault that is not one.
bool armTestFault(std::string* error);

class KillHook {
 public:
  enum class Moment { kNone, kBackup, kCopy };

  KillHook();  // reads the environment
  void passed(Moment moment);

 private:
  Moment mMoment = Moment::kNone;
  long mLeft = 0;
};

}  // namespace cadbatch
