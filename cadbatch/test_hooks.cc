/*
 * Reads two environment variables: armTestFault hands the text of one to the host's fault code, to
 * which kRegistrar gives cadbatch's own rows, and KillHook counts down the passes of one moment
 * until it kills the process.
 */
#include "cadbatch/test_hooks.h"

#include <signal.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>

#include "acrx15/fault.h"

namespace cadbatch {
namespace {

// cadbatch's own operations that a fault can reach.
const hostfault::CatalogEntry kRows[] = {
    {"keepBackup", "cadbatch",
     "the backup of an input saved in place fails with errno STATUS (EIO when not above "
     "0): the drawing is refused and its input left as it is (TARGET: the input's name "
     "or path)"},
    {"lockLog", "cadbatch",
     "the flock of a run's log fails with errno STATUS (ENOLCK when not above 0): the run "
     "warns and goes on unlocked (TARGET: the lock file's name or path)"},
    {"checkBeforeSet", "cadbatch",
     "the check before the set is passed without running cadhost, as when a module's "
     "file changes after it: each drawing's cadhost meets what the check would have"},
};
const hostfault::OperationRegistrar kRegistrar(kRows, sizeof kRows / sizeof kRows[0]);

}  // namespace

bool armTestFault(std::string* error) {
  const char* fault = std::getenv("CADBATCH_TEST_FAULT");
  if (!fault || !*fault) return true;
  std::string why;
  if (hostfault::add(fault, &why)) return true;
  *error = "CADBATCH_TEST_FAULT: " + why;
  return false;
}

// "copy:3" leaves mMoment at kCopy and mLeft at 3, so the third passed(kCopy) brings the count to
// 0 and kills.
KillHook::KillHook() {
  const char* value = std::getenv("CADBATCH_TEST_KILL_AFTER");
  if (!value) return;
  const char* colon = std::strchr(value, ':');
  if (!colon) return;
  // The length is compared as well, so that a word such as "backups", which only begins like a
  // moment, is not taken for one.
  size_t length = static_cast<size_t>(colon - value);
  if (length == 6 && std::strncmp(value, "backup", 6) == 0) mMoment = Moment::kBackup;
  if (length == 4 && std::strncmp(value, "copy", 4) == 0) mMoment = Moment::kCopy;
  mLeft = std::strtol(colon + 1, nullptr, 10);
  // strtol gives 0 for text without a number, which disarms the hook here.
  if (mLeft <= 0) mMoment = Moment::kNone;
}

void KillHook::passed(Moment moment) {
  if (moment != mMoment || moment == Moment::kNone) return;
  if (--mLeft == 0) kill(getpid(), SIGKILL);
}

}  // namespace cadbatch
