/*
 * Works out from how a run ended which file the row names and whether its after counts are those
 * saved or those read.
 */
#include "cadbatch/saved_result.h"

namespace cadbatch {

bool settleRow(const RunEnd& end, ReportRow* row) {
  row->hasBefore = end.counts.read;
  row->before = end.counts.asRead;
  row->hasAfter = false;
  row->after.clear();
  row->result.clear();
  if (end.kind == RunKind::kCensus) {
    if (end.counts.read) row->result = end.census;
    return false;
  }
  bool kept = end.resultExists &&
              (end.outcome == Outcome::kDone || end.outcome == Outcome::kRuleBroken);
  bool savedCounts = false;
  if (end.kind == RunKind::kToOut) {
    if (kept) row->result = end.result;
    savedCounts = kept;
  } else if (end.outcome == Outcome::kDone && end.copiedOver) {
    row->result = end.input;
    savedCounts = true;
  } else if (end.outcome == Outcome::kRuleBroken && kept) {
    row->result = end.result;  // the input itself is as it was
  } else {
    // In place, a done drawing whose result was not copied over its input ends here: the row names
    // no file, after falls back to the counts as read, and a result still there is reported for
    // removal.
    kept = false;
  }
  if (savedCounts && end.counts.saved) {
    row->hasAfter = true;
    row->after = end.counts.asSaved;
  } else if (end.counts.read) {
    row->hasAfter = true;
    row->after = end.counts.asRead;
  }
  return end.resultExists && !kept;
}

}  // namespace cadbatch
