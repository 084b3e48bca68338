// A test hook: CADBATCH_TEST_KILL_AFTER=MOMENT:N makes cadbatch end itself by SIGKILL
// at the N-th time it passes MOMENT, so that a test reaches a moment between two
// steps of a drawing every time ("backup": the backup of an input is kept and the
// save over it has not started; "copy": the save over the input ended and its row
// is not yet in the log). Unset, it does nothing.
#pragma once

namespace cadbatch {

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
