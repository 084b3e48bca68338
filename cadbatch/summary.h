// The table at the end of a batch run: drawings per outcome, then the proxies per
// application before and after (entities and objects), with totals.
#pragma once
#include <string>
#include <vector>

#include "cadbatch/report_row.h"

namespace cadbatch {

// notRun: drawings of the set that have no row (a run stopped by Ctrl-C).
// "After" adds the drawings that were saved; a drawing that was not keeps its
// proxies where it is, so it counts in neither after column.
std::string summaryTable(const std::vector<ReportRow>& rows, size_t notRun);

}  // namespace cadbatch
