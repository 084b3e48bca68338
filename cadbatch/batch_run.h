// A batch run over a set of drawings, and the merge of the reports of several runs.
#pragma once
#include "cadbatch/options.h"

namespace cadbatch {

// Exit status: 0 every drawing done, 1 a bad command line or a set refused before
// anything ran, 2 some drawing not done, 130 stopped by Ctrl-C (or SIGTERM).
int runBatch(const Options& options);

// Exit status: 0 written and every drawing done, 1 a report that cannot be read or
// written, 2 some drawing not done or a shard of the set missing.
int mergeReports(const Options& options);

}  // namespace cadbatch
