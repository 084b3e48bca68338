// The merge of the reports of several runs (the shards of one set) into one.
#pragma once
#include "cadbatch/options.h"

namespace cadbatch {

// Exit status: 0 written and every drawing done, 1 a report that cannot be read or
// written, 2 some drawing not done or a shard of the set missing.
int mergeReports(const Options& options);

}  // namespace cadbatch
