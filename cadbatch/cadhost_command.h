// The cadhost command lines of a drawing's run: the run of the set's script, and the
// second run of --in-place that saves the result over the input.
#pragma once
#include <string>

#include "cadbatch/drawing_set.h"
#include "cadbatch/options.h"
#include "cadbatch/process_pool.h"

namespace cadbatch {

// readThreads: cadhost's --read-threads, or empty for its default.
ChildRun drawingRun(const Options& options, const std::string& cadhost,
                    const std::string& readThreads, const Drawing& drawing);

// The result read and saved again over the input by cadhost, whose save writes beside
// the file and renames into place; no module, no script, no fault. Its output is
// added to the first run's files.
ChildRun copyRun(const Options& options, const std::string& cadhost, const std::string& readThreads,
                 const Drawing& drawing);

}  // namespace cadbatch
