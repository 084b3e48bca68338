// The list of drawings not done under the summary: grouped by outcome and message,
// the biggest groups first, cut at its last line with the rest counted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cadbatch/not_done_list.h"

namespace {

using cadbatch::Outcome;
using cadbatch::ReportRow;

// Only path, outcome and message are set, the fields this list is tested on; the rest keep what
// ReportRow gives them.
ReportRow row(const std::string& path, Outcome outcome, const std::string& message) {
  ReportRow r;
  r.path = path;
  r.outcome = outcome;
  r.message = message;
  return r;
}

TEST(NotDoneList, GroupsShareOutcomeAndMessage) {
  // Rows b and d share outcome and message, so they form one group of 2 and move ahead of a. Rows
  // a and f have the same message but different outcomes and stay apart. Groups of one keep the
  // order of their rows.
  std::vector<ReportRow> rows = {
      row("set/a.json", Outcome::kCrashed, "SIGSEGV"),
      row("set/b.json", Outcome::kRefused, "Unknown command \"CLAEN\"."),
      row("set/c.json", Outcome::kDone, ""),
      row("set/d.json", Outcome::kRefused, "Unknown command \"CLAEN\"."),
      row("set/e.json", Outcome::kRefused, "set/e.json: line 1, column 2: not JSON"),
      row("set/f.json", Outcome::kAborted, "SIGSEGV"),
  };
  EXPECT_EQ(cadbatch::notDoneList(rows),
            "\nNot done:\n"
            "  refused      2 drawings: Unknown command \"CLAEN\".\n"
            "  crashed      set/a.json: SIGSEGV\n"
            "  refused      set/e.json: line 1, column 2: not JSON\n"
            "  aborted      set/f.json: SIGSEGV\n");
  // With nothing but done rows the heading goes too, leaving an empty string.
  EXPECT_EQ(cadbatch::notDoneList({row("set/c.json", Outcome::kDone, "")}), "");
}

TEST(NotDoneList, CutAtItsLinesWithTheRestCounted) {
  std::vector<ReportRow> rows;
  for (int i = 0; i < 5; ++i)
    rows.push_back(row("set/t" + std::to_string(i) + ".json", Outcome::kTimedOut,
                       "timed out after 5 s"));
  // Each message differs, so these four rows stay four groups beside the one of five.
  for (int i = 0; i < 4; ++i)
    rows.push_back(row("set/r" + std::to_string(i) + ".json", Outcome::kRuleBroken,
                       "violation " + std::to_string(i)));
  // The limit of 3 counts group lines, not the heading or the closing line: 5 groups less 3 shown
  // leaves 2.
  EXPECT_EQ(cadbatch::notDoneList(rows, 3),
            "\nNot done:\n"
            "  timed out    5 drawings: timed out after 5 s\n"
            "  rule broken  set/r0.json: violation 0\n"
            "  rule broken  set/r1.json: violation 1\n"
            "  and 2 more, see the report\n");
  // Five groups just fit a limit of 5, so no line for a rest appears.
  EXPECT_EQ(cadbatch::notDoneList(rows, 5).find("more"), std::string::npos);
}

}  // namespace
