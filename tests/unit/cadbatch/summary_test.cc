// The summary's counts from rows alone, as --merge-reports has them: a merge of a
// run in place or of a census is recognised, and "after" counts what each drawing
// holds now.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cadbatch/summary.h"

namespace {

using cadbatch::Census;
using cadbatch::Outcome;
using cadbatch::ReportRow;

// hasBefore is set for every row, which the check of the before total relies on.
ReportRow row(const std::string& path, Outcome outcome, const std::string& result, Census before,
              bool hasAfter, Census after) {
  ReportRow r;
  r.path = path;
  r.outcome = outcome;
  r.result = result;
  r.hasBefore = true;
  r.before = before;
  r.hasAfter = hasAfter;
  r.after = after;
  return r;
}

// Entities come first: 4 held and 0 once cleaned, so each drawing that still counts as read adds 4
// to the after total.
const Census kHeld = {{"ACME", {4, 2}}};
const Census kCleaned = {{"ACME", {0, 1}}};

TEST(Summary, WhatTheRowsOfAMergeWere) {
  // The first two cases differ only in the result of a. Where it equals the path, the run was in
  // place, so b's input still holds its 4 and one drawing is kept as read. Where it lies
  // elsewhere, b's saved result counts and the total is 0.
  struct Case {
    const char* name;
    std::vector<ReportRow> rows;
    bool inPlace, census;
    long afterEntities;
    size_t keptAsRead;
  } cases[] = {
      {"a run in place: the rule broken input is as it was",
       {row("set/a.json", Outcome::kDone, "set/a.json", kHeld, true, kCleaned),
        row("set/b.json", Outcome::kRuleBroken, "out/b.json", kHeld, true, kCleaned)},
       true, false, 4, 1},
      {"a run to --out: the rule broken result is saved",
       {row("set/a.json", Outcome::kDone, "out/a.json", kHeld, true, kCleaned),
        row("set/b.json", Outcome::kRuleBroken, "out/b.json", kHeld, true, kCleaned)},
       false, false, 0, 0},
      {"a census", {row("set/a.json", Outcome::kDone, "out/a.json.census", kHeld, false, {})},
       false, true, 0, 0},
      {"not saved: as read",
       {row("set/a.json", Outcome::kAborted, "", kHeld, true, kHeld),
        row("set/b.json", Outcome::kDone, "out/b.json", kHeld, true, kCleaned)},
       false, false, 4, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cadbatch::SummaryOf of = cadbatch::summaryOfRows(c.rows);
    EXPECT_EQ(of.inPlace, c.inPlace);
    EXPECT_EQ(of.census, c.census);
    // The tally uses what was just recognised, so a run taken for the wrong kind would also give a
    // wrong after total.
    cadbatch::RowTally tally = cadbatch::tallyRows(c.rows, of);
    // Each row held 4, so two rows make 8.
    EXPECT_EQ(tally.total.beforeEntities, 4 * static_cast<long>(c.rows.size()));
    EXPECT_EQ(tally.total.afterEntities, c.afterEntities);
    EXPECT_EQ(tally.keptAsRead, c.keptAsRead);
  }
}

TEST(Summary, TheTotalCountsTheDrawingsNotRun) {
  cadbatch::SummaryOf of;
  // Rows cannot show drawings that never ran, so their number is given: 3 and the one row make the
  // total of 4.
  of.notRun = 3;
  std::string table = cadbatch::summaryTable(
      {row("set/a.json", Outcome::kDone, "out/a.json", kHeld, true, kCleaned)}, of);
  // The line ends in the text pin two whole lines, one right after the other.
  EXPECT_NE(table.find("\nnot run              3\ntotal                4\n"), std::string::npos)
      << table;
}

}  // namespace
