// The table at the end of a batch run: drawings per outcome, then the proxies per
// application before and after (entities and objects), with totals, then the
// drawings that were not done.
#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "cadbatch/report_row.h"

namespace cadbatch {

struct SummaryOf {
  size_t notRun = 0;     // drawings of the set that have no row (a run stopped by Ctrl-C)
  bool census = false;   // only counted: no after columns
  bool inPlace = false;  // a rule broken drawing's input is as it was
};

struct ProxyTotals {
  long beforeEntities = 0, beforeObjects = 0, afterEntities = 0, afterObjects = 0;
  void add(const ProxyTotals& t);
};

// The counts of a set of rows: drawings per outcome, proxies per application (in byte
// order) and in all, and the drawings not saved whose after is what they held as read.
struct RowTally {
  size_t perOutcome[kOutcomeCount] = {};
  std::map<std::string, ProxyTotals> perApplication;
  ProxyTotals total;
  size_t keptAsRead = 0;
};
RowTally tallyRows(const std::vector<ReportRow>& rows, const SummaryOf& of);

// "After" counts what each drawing holds now: the saved drawing, or, for one that
// was not saved, what it held as read (a line under the table says how many those
// are). A drawing never read counts in neither.
std::string summaryTable(const std::vector<ReportRow>& rows, const SummaryOf& of);

// For a merge, which knows the rows only: a census has rows read and none with an
// after; in place, a done drawing's result is its input.
SummaryOf summaryOfRows(const std::vector<ReportRow>& rows);

}  // namespace cadbatch
