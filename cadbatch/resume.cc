/*
 * Decides what a resumed run takes over from an earlier one. The log's rows are accepted only if
 * its fingerprint matches this run, then each drawing is planned from its own row. An in-place
 * save that was completed but not logged gets its row rebuilt from the files.
 */
#include "cadbatch/resume.h"

#include <filesystem>

#include "cadbatch/fingerprint.h"
#include "cadbatch/in_place.h"
#include "cadbatch/report_file.h"
#include "cadbatch/run_files.h"
#include "cadbatch/saved_result.h"

namespace cadbatch {

bool readPreviousRows(const std::string& log, const Options& options,
                      const hjson::Value& fingerprint, std::vector<ReportRow>* rows,
                      std::string* error) {
  std::string option = options.retryFailed ? "--retry-failed" : "--resume";
  std::error_code ec;
  if (!std::filesystem::exists(log, ec)) {
    // No log is a fresh start for --resume, with no rows, but --retry-failed has nothing to choose
    // from.
    if (!options.retryFailed) return true;
    *error = option + ": no log of an earlier run: " + log + "; nothing was run";
    return false;
  }
  hjson::Value logged;
  if (!readReport(log, rows, error, true, &logged)) return false;
  std::string hint = "; run without " + option + " to run every drawing again; nothing was run";
  // A log without rows claims nothing as done, so it may lack a fingerprint.
  if (logged.isNull() && !rows->empty()) {
    *error = option + ": " + log +
             " has no fingerprint of its run (an older cadbatch wrote it), so what it lists "
             "as done may have run otherwise" +
             hint;
    return false;
  }
  std::string changes = logged.isNull() ? "" : fingerprintChanges(logged, fingerprint);
  if (!changes.empty()) {
    *error = option + ": this run differs from the one that wrote " + log + " in " + changes + hint;
    return false;
  }
  return true;
}

Plan planFor(const ReportRow* previous, const std::string& input, const std::string& result,
             const Options& options) {
  if (options.retryFailed) {
    // Only drawings the log lists can be retried; one it does not know is left out, not run.
    if (!previous) return Plan::kLeaveOut;
    return previous->outcome == Outcome::kDone ? Plan::kSkip : Plan::kRun;
  }
  // A row is not enough here: stillDone() must also agree, given the input and result paths.
  return previous && stillDone(*previous, input, result, options.inPlace) ? Plan::kSkip
                                                                          : Plan::kRun;
}

bool savedBeforeLogged(const Drawing& drawing, const ReportRow* previous, const std::string& shard,
                       ReportRow* row) {
  double made = 0;
  if (!modifiedAt(drawing.result, &made)) return false;
  // A row that finished at or after the result's time already covers it: for a result made at 100,
  // a row of 105 ends the matter, while one of 90 lets the checks go on.
  if (previous && previous->finished >= made) return false;
  // Equal bytes show that the copy over the input was completed; a difference leaves the drawing
  // to the normal plan.
  if (!sameBytes(drawing.input, drawing.result)) return false;
  RunEnd end;
  end.kind = RunKind::kInPlace;
  end.input = drawing.input;
  end.result = drawing.result;
  end.census = drawing.result + kCensus;
  end.resultExists = end.copiedOver = true;
  end.counts = readCensus(end.census);
  // Both censuses are needed to rebuild the row as the run would have written it.
  if (!end.counts.read || !end.counts.saved) return false;
  *row = ReportRow();
  row->path = drawing.input;
  row->shard = shard;
  settleRow(end, row);
  modifiedAt(drawing.input, &row->finished);  // when the save over it ended
  return true;
}

}  // namespace cadbatch
