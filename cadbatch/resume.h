// What --resume and --retry-failed take from the log of the previous run with the
// same --out: its rows, when the run that wrote it ran as this one does, and for
// each drawing whether it runs again.
#pragma once
#include <string>
#include <vector>

#include "cadbatch/drawing_set.h"
#include "cadbatch/options.h"
#include "cadbatch/report_row.h"
#include "json/json.h"

namespace cadbatch {

// The log's rows. Refused, with a message naming what changed, when the log's
// fingerprint is not this run's; a log with rows and no fingerprint (of an older
// cadbatch) cannot tell and is refused too. No log: no rows, but for --retry-failed,
// which then has nothing to run again and is refused.
bool readPreviousRows(const std::string& log, const Options& options,
                      const hjson::Value& fingerprint, std::vector<ReportRow>* rows,
                      std::string* error);

enum class Plan {
  kRun,
  kSkip,     // done by the previous run: its row stands
  kLeaveOut  // --retry-failed: the previous run has no row of it
};

// previous: the drawing's last row in the log, or null. --resume skips a row that
// is still done (in_place.h); --retry-failed runs only a row that is not done.
Plan planFor(const ReportRow* previous, const std::string& input, const std::string& result,
             const Options& options);

// With --in-place: a drawing saved over its input by a run that was ended before its
// row reached the log. The input holds its result's bytes, its result is newer than
// the row the log has (a run removes the result first), and its census says what was
// saved; *row is then made again from that census (with the shard's name).
bool savedBeforeLogged(const Drawing& drawing, const ReportRow* previous, const std::string& shard,
                       ReportRow* row);

}  // namespace cadbatch
