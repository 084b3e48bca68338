// The check before the set: cadhost once with the run's --load and --fault, on a new
// drawing, with an empty script and no save. A module that does not load or a fault
// that cadhost refuses then ends the run once, before any drawing, instead of
// refusing every drawing alike. --set and the script are left to each drawing's run:
// a setting or a command may depend on the drawing.
#pragma once
#include <string>

#include "cadbatch/options.h"

namespace cadbatch {

enum class Preflight { kPassed, kRefused, kInterrupted };

// kRefused with the message to show (what cadhost said); kInterrupted when a
// Ctrl-C or SIGTERM came during the check.
Preflight checkBeforeSet(const Options& options, const std::string& cadhost, std::string* message);

}  // namespace cadbatch
