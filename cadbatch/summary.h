// The table at the end of a batch run: drawings per outcome, then the proxies per
// application before and after (entities and objects), with totals, then the
// drawings that were not done.
#pragma once
#include <string>
#include <vector>

#include "cadbatch/report_row.h"

namespace cadbatch {

struct SummaryOf {
  size_t notRun = 0;     // drawings of the set that have no row (a run stopped by Ctrl-C)
  bool census = false;   // only counted: no after columns
  bool inPlace = false;  // a rule broken drawing's input is as it was
};

// "After" counts what each drawing holds now: the saved drawing, or, for one that
// was not saved, what it held as read (a line under the table says how many those
// are). A drawing never read counts in neither.
std::string summaryTable(const std::vector<ReportRow>& rows, const SummaryOf& of);

// For a merge, which knows the rows only: a census has rows read and none with an
// after; in place, a done drawing's result is its input.
SummaryOf summaryOfRows(const std::vector<ReportRow>& rows);

}  // namespace cadbatch
