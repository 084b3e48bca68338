// A batch run over a set of drawings.
#pragma once
#include "cadbatch/options.h"

namespace cadbatch {

// Exit status: 0 every drawing done, 1 a bad command line or a set refused before
// anything ran, 2 some drawing not done, 130 stopped by Ctrl-C (or SIGTERM).
int runBatch(const Options& options);

}  // namespace cadbatch
