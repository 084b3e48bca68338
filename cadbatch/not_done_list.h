// The list under the summary of the drawings that were not done: each with its
// outcome and message, those that share both as one line.
#pragma once
#include <string>
#include <vector>

#include "cadbatch/report_row.h"

namespace cadbatch {

// At most this many lines of drawings; the rest are counted on one more line.
constexpr size_t kNotDoneLines = 20;

// Empty when every row is done. A group of one names its drawing
// ("refused      set/a.json: set/a.json: not JSON"), a bigger one its size
// ("refused      60 drawings: Unknown command "CLAEN"."); the biggest groups first,
// then the order of the rows.
std::string notDoneList(const std::vector<ReportRow>& rows, size_t maxLines = kNotDoneLines);

}  // namespace cadbatch
