#include "cadbatch/test_hooks.h"

#include <signal.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>

#include "acrx15/fault.h"

namespace cadbatch {

bool armTestFault(std::string* error) {
  const char* fault = std::getenv("CADBATCH_TEST_FAULT");
  if (!fault || !*fault) return true;
  std::string why;
  if (hostfault::add(fault, &why)) return true;
  *error = "CADBATCH_TEST_FAULT: " + why;
  return false;
}

KillHook::KillHook() {
  const char* value = std::getenv("CADBATCH_TEST_KILL_AFTER");
  if (!value) return;
  const char* colon = std::strchr(value, ':');
  if (!colon) return;
  size_t length = static_cast<size_t>(colon - value);
  if (length == 6 && std::strncmp(value, "backup", 6) == 0) mMoment = Moment::kBackup;
  if (length == 4 && std::strncmp(value, "copy", 4) == 0) mMoment = Moment::kCopy;
  mLeft = std::strtol(colon + 1, nullptr, 10);
  if (mLeft <= 0) mMoment = Moment::kNone;
}

void KillHook::passed(Moment moment) {
  if (moment != mMoment || moment == Moment::kNone) return;
  if (--mLeft == 0) kill(getpid(), SIGKILL);
}

}  // namespace cadbatch
