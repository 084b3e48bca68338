/*
 * Runs cadhost once with the run's modules and faults and turns the way it ended into passed,
 * refused or interrupted. Exit status 0 within the time limit passes; other ends, short of an
 * interruption, give a message that repeats the options used.
 */
#include "cadbatch/preflight.h"

#include <sys/wait.h>

#include "acrx15/fault.h"
#include "cadbatch/cadhost_once.h"

namespace cadbatch {

Preflight checkBeforeSet(const Options& options, const std::string& cadhost, std::string* message) {
  if (HOST_FAULT_ARMED("checkBeforeSet") && hostfault::fire("checkBeforeSet", {}))
    return Preflight::kPassed;
  std::vector<std::string> argv = {cadhost, "--script", "/dev/null"};
  for (const std::string& module : options.loads) argv.insert(argv.end(), {"--load", module});
  for (const std::string& fault : options.faults) argv.insert(argv.end(), {"--fault", fault});
  CadhostOnce run;
  std::string error;
  if (!runCadhostOnce(argv, options.timeout, &run, &error)) {
    *message = error + "; nothing was run";
    return Preflight::kRefused;
  }
  // Tested before the wait status, since an interrupted check tells nothing about the modules or
  // faults and would otherwise be shown as a refusal.
  if (run.interrupted) return Preflight::kInterrupted;
  if (!run.timedOut && WIFEXITED(run.waitStatus) && WEXITSTATUS(run.waitStatus) == 0)
    return Preflight::kPassed;
  std::string what = "cadhost";
  for (const std::string& module : options.loads) what += " --load " + module;
  for (const std::string& fault : options.faults) what += " --fault " + fault;
  *message = "the run is refused before any drawing: " + what +
             " on a new drawing: " + whatCadhostSaid(run, options.timeout) + "; nothing was run";
  return Preflight::kRefused;
}

}  // namespace cadbatch
