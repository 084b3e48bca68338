// Which drawings --resume and --retry-failed run again, from the log's last row of
// each and the times of its files; and a drawing saved in place whose row a killed
// run never logged.
#include <gtest/gtest.h>

#include <string>

#include "cadbatch/resume.h"
#include "cadbatch/run_files.h"
#include "scratch_dir.h"

namespace {

using cadbatch::Outcome;
using cadbatch::Plan;
using cadbatch::ReportRow;

// File times and row times are set a few seconds either side of this one, so the outcome does not
// hang on the clock or on how fast the test runs.
const double kInputTime = 1700000000;

// The fixed path plays no part in a lookup: the tests pass the row they mean straight to the
// function.
ReportRow rowOf(Outcome outcome, const std::string& result, double finished) {
  ReportRow row;
  row.path = "set/a.json";
  row.outcome = outcome;
  row.result = result;
  row.finished = finished;
  return row;
}

TEST(Resume, EachRowAndItsFilesGiveAPlan) {
  cadbatch_test::ScratchDir dir;
  const std::string input = dir.write("set/a.json", "{}");
  const std::string result = dir.write("out/a.json", "{}");
  // Just a path beside the result; no file is made there.
  const std::string census = result + cadbatch::kCensus;
  enum Mode { kResume, kResumeInPlace, kRetry };
  struct Case {
    const char* name;
    Mode mode;
    bool hasRow;
    Outcome outcome;
    std::string rowResult;
    // Runs to a result file are judged by resultTime, with finished left at 0. In place, the
    // result is the input itself, so the row's finished time is compared with the input's instead.
    // The first two in-place cases set resultTime the opposite way, so that using the wrong time
    // gives the wrong plan. An equal time counts as not newer, and the drawing runs again.
    double finished, resultTime;
    Plan plan;
  } cases[] = {
      {"done, its result newer", kResume, true, Outcome::kDone, result, 0, kInputTime + 1,
       Plan::kSkip},
      {"done, the input changed since", kResume, true, Outcome::kDone, result, 0, kInputTime - 1,
       Plan::kRun},
      {"done, made in the same second", kResume, true, Outcome::kDone, result, 0, kInputTime,
       Plan::kRun},
      {"not done", kResume, true, Outcome::kRuleBroken, result, 0, kInputTime + 1, Plan::kRun},
      {"a census row", kResume, true, Outcome::kDone, census, 0, kInputTime + 1, Plan::kRun},
      {"no row", kResume, false, Outcome::kDone, "", 0, kInputTime + 1, Plan::kRun},
      {"in place, done after the input changed", kResumeInPlace, true, Outcome::kDone, input,
       kInputTime + 1, kInputTime - 5, Plan::kSkip},
      {"in place, the input changed since", kResumeInPlace, true, Outcome::kDone, input,
       kInputTime - 1, kInputTime + 5, Plan::kRun},
      {"in place, a row not in place", kResumeInPlace, true, Outcome::kDone, result,
       kInputTime + 1, kInputTime + 5, Plan::kRun},
      {"retry, done: kept whatever changed", kRetry, true, Outcome::kDone, result, 0,
       kInputTime - 1, Plan::kSkip},
      {"retry, refused", kRetry, true, Outcome::kRefused, "", 0, kInputTime + 1, Plan::kRun},
      {"retry, timed out", kRetry, true, Outcome::kTimedOut, "", 0, kInputTime + 1, Plan::kRun},
      {"retry, no row", kRetry, false, Outcome::kDone, "", 0, kInputTime + 1, Plan::kLeaveOut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share both files, so each sets both times afresh and none depends on the one
    // before.
    cadbatch_test::setModified(input, kInputTime);
    cadbatch_test::setModified(result, c.resultTime);
    cadbatch::Options options;
    // Resume stays on for the retry cases too, so they show what retryFailed changes: no row gives
    // kLeaveOut instead of kRun, and a done row is skipped even when its result is older than the
    // input.
    options.resume = true;
    options.inPlace = c.mode == kResumeInPlace;
    options.retryFailed = c.mode == kRetry;
    ReportRow row = rowOf(c.outcome, c.rowResult, c.finished);
    // In place, the planned result is the input's own path; a row that names another file does not
    // count as done for it.
    std::string planned = c.mode == kResumeInPlace ? input : result;
    EXPECT_EQ(cadbatch::planFor(c.hasRow ? &row : nullptr, input, planned, options), c.plan);
  }
}

TEST(Resume, ASaveInPlaceThatWasNotLoggedIsDone) {
  cadbatch_test::ScratchDir dir;
  // The same bytes in the input and in the result are the sign that the copy over the input took
  // place.
  const std::string saved = "{\"entities\": []}";
  const std::string bothCounts =
      "{\"read\": {\"ACME\": {\"entities\": 3, \"objects\": 1}}, "
      "\"saved\": {\"ACME\": {\"entities\": 0, \"objects\": 1}}}";
  // A null under saved marks a run that read the drawing but saved nothing, so equal files alone
  // are not enough.
  const std::string readOnly = "{\"read\": {}, \"saved\": null}";
  struct Case {
    const char* name;
    std::string input, census;
    bool hasRow;
    // Compared with the result's time, kInputTime: a row 10 s older cannot account for that save,
    // a row 10 s newer does.
    double rowFinished;
    bool done;
  } cases[] = {
      {"saved over the input, no row", saved, bothCounts, false, 0, true},
      {"saved over the input after the last row", saved, bothCounts, true, kInputTime - 10,
       true},
      {"the input differs: the copy never ran", "{}", bothCounts, false, 0, false},
      {"a result the last row accounts for", saved, bothCounts, true, kInputTime + 10, false},
      {"a census of no save", saved, readOnly, false, 0, false},
      {"no census", saved, "", false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cadbatch::Drawing drawing;
    drawing.input = dir.write("set/a.json", c.input);
    drawing.result = dir.write("out/a.json", saved);
    std::string census = drawing.result + cadbatch::kCensus;
    // The folder outlives each case, so a census left by the one before would otherwise still be
    // there in the case that has none.
    std::remove(census.c_str());
    if (!c.census.empty()) dir.write("out/a.json.census", c.census);
    // Times are set after all the writing, as a write would move them to the present.
    cadbatch_test::setModified(drawing.result, kInputTime);
    cadbatch_test::setModified(drawing.input, kInputTime + 1);
    ReportRow previous = rowOf(Outcome::kDone, drawing.input, c.rowFinished);
    ReportRow row;
    // Must be gone afterwards: the row is filled anew, not added to.
    row.message = "stale";
    bool done = cadbatch::savedBeforeLogged(drawing, c.hasRow ? &previous : nullptr, "1/2", &row);
    EXPECT_EQ(done, c.done);
    if (!done) continue;
    EXPECT_EQ(row.path, drawing.input);
    EXPECT_EQ(row.outcome, Outcome::kDone);
    EXPECT_EQ(row.result, drawing.input);
    EXPECT_EQ(row.shard, "1/2");
    EXPECT_EQ(row.message, "");
    // The finish is the input's time, one second after the result's, because the copy over the
    // input was the last step of the save.
    EXPECT_EQ(row.finished, kInputTime + 1);
    // Before comes from the census's read counts and after from its saved ones, entities first: 3
    // and 1, then 0 and 1.
    cadbatch::Census before = {{"ACME", {3, 1}}}, after = {{"ACME", {0, 1}}};
    EXPECT_EQ(row.before, before);
    EXPECT_EQ(row.after, after);
  }
}

}  // namespace
