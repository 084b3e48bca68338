// What a drawing's row says of its result and its proxies once its run has ended:
// which file holds the drawing now, and what that file counts.
#pragma once
#include <string>

#include "cadbatch/report_row.h"

namespace cadbatch {

enum class RunKind { kToOut, kInPlace, kCensus };

// The census file of one cadhost: the drawing as read and, when it saved, as saved.
struct CensusFile {
  bool read = false, saved = false;
  Census asRead, asSaved;
};

struct RunEnd {
  RunKind kind = RunKind::kToOut;
  Outcome outcome = Outcome::kDone;  // in place: the copy's when the copy ran
  std::string input, result, census;  // the input; its result and census under --out
  bool resultExists = false;          // a file at `result` after the run
  bool copiedOver = false;            // in place: the result was saved over the input
  CensusFile counts;
};

// Fills the row's result, before and after. A drawing not saved keeps what it held
// as read (its proxies are still there), in place what the input holds; a drawing
// never read has neither. Returns true when the file at `result` must go: cadhost
// saved it, but the drawing is not done nor rule broken (a refused drawing is never
// saved), or it is the unused result of an in-place copy that failed.
bool settleRow(const RunEnd& end, ReportRow* row);

}  // namespace cadbatch
