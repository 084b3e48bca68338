// Which file a row names as its result, what its after counts, and which file
// cadbatch removes, for every way a drawing's run ends.
#include <gtest/gtest.h>

#include <string>

#include "cadbatch/saved_result.h"

namespace {

using cadbatch::Census;
using cadbatch::Outcome;
using cadbatch::ReportRow;
using cadbatch::RunEnd;
using cadbatch::RunKind;

// The two censuses differ in both numbers, so a row that took the wrong one cannot pass.
const Census kRead = {{"ACME", {3, 2}}};
const Census kSaved = {{"ACME", {0, 1}}};

// How far the counting got: not even the read, the read alone, or the read and the save.
enum class Counts { kNone, kReadOnly, kReadAndSaved };
// What the row's after should hold; kNull means that it has none, which is not the same as a count
// of zero.
enum class After { kNull, kAsRead, kAsSaved };

TEST(SavedResult, EveryEndGivesItsResultAfterAndRemoval) {
  struct Case {
    const char* name;
    RunKind kind;
    Outcome outcome;
    // No file is made in this test, so these flags are all that settleRow can learn of the disk.
    // copiedOver says that the result has replaced the input.
    bool resultExists, copiedOver;
    Counts counts;
    const char* result;  // "in", "out", "census" or ""
    After after;
    // Expected of settleRow's return value. It is true where a result exists but the outcome is
    // neither done nor rule broken; the row then names no result and its after falls back to the
    // counts as read. In place with a rule broken, the result is kept and named, yet after is
    // still as read, since the input was not replaced.
    bool removed;
  } cases[] = {
      {"done", RunKind::kToOut, Outcome::kDone, true, false, Counts::kReadAndSaved, "out",
       After::kAsSaved, false},
      {"rule broken: saved under --out", RunKind::kToOut, Outcome::kRuleBroken, true, false,
       Counts::kReadAndSaved, "out", After::kAsSaved, false},
      {"refused but saved anyway (a module that did not load): removed", RunKind::kToOut,
       Outcome::kRefused, true, false, Counts::kReadAndSaved, "", After::kAsRead, true},
      {"refused after the read (--set): keeps what it held", RunKind::kToOut, Outcome::kRefused,
       false, false, Counts::kReadOnly, "", After::kAsRead, false},
      {"refused before the read: no counts", RunKind::kToOut, Outcome::kRefused, false, false,
       Counts::kNone, "", After::kNull, false},
      {"aborted", RunKind::kToOut, Outcome::kAborted, false, false, Counts::kReadOnly, "",
       After::kAsRead, false},
      {"crashed after its save: removed", RunKind::kToOut, Outcome::kCrashed, true, false,
       Counts::kReadAndSaved, "", After::kAsRead, true},
      {"timed out", RunKind::kToOut, Outcome::kTimedOut, false, false, Counts::kReadOnly, "",
       After::kAsRead, false},
      {"in place, copied over the input", RunKind::kInPlace, Outcome::kDone, true, true,
       Counts::kReadAndSaved, "in", After::kAsSaved, false},
      {"in place, rule broken: under --out, the input as it was", RunKind::kInPlace,
       Outcome::kRuleBroken, true, false, Counts::kReadAndSaved, "out", After::kAsRead, false},
      {"in place, the copy refused: its result removed", RunKind::kInPlace, Outcome::kRefused,
       true, false, Counts::kReadAndSaved, "", After::kAsRead, true},
      {"in place, refused: nothing named", RunKind::kInPlace, Outcome::kRefused, false, false,
       Counts::kReadOnly, "", After::kAsRead, false},
      {"in place, crashed", RunKind::kInPlace, Outcome::kCrashed, false, false,
       Counts::kReadOnly, "", After::kAsRead, false},
      {"census: the census, no after", RunKind::kCensus, Outcome::kDone, false, false,
       Counts::kReadOnly, "census", After::kNull, false},
      {"census of a drawing not read", RunKind::kCensus, Outcome::kRefused, false, false,
       Counts::kNone, "", After::kNull, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunEnd end;
    end.kind = c.kind;
    end.outcome = c.outcome;
    end.input = "set/a.json";
    end.result = "out/a.json";
    end.census = "out/a.json.census";
    end.resultExists = c.resultExists;
    end.copiedOver = c.copiedOver;
    // Saved counts come only together with read ones here, as a drawing is read before it is
    // saved.
    end.counts.read = c.counts != Counts::kNone;
    end.counts.saved = c.counts == Counts::kReadAndSaved;
    if (end.counts.read) end.counts.asRead = kRead;
    if (end.counts.saved) end.counts.asSaved = kSaved;

    ReportRow row;
    // A leftover that must be overwritten, also where the row is to name no file.
    row.result = "stale";
    bool removed = cadbatch::settleRow(end, &row);
    EXPECT_EQ(removed, c.removed);
    std::string result = c.result;
    // Turns the table's short word into the path set above; an empty word stays an empty path.
    std::string want = result == "in"       ? end.input
                       : result == "out"    ? end.result
                       : result == "census" ? end.census
                                            : "";
    EXPECT_EQ(row.result, want);
    // Before depends on the read counts alone, whatever the outcome: a crashed run that got past
    // its read still has them.
    EXPECT_EQ(row.hasBefore, c.counts != Counts::kNone);
    if (row.hasBefore) EXPECT_EQ(row.before, kRead);
    // The flag is checked in every case, the counts only where there should be some.
    EXPECT_EQ(row.hasAfter, c.after != After::kNull);
    if (c.after == After::kAsRead) EXPECT_EQ(row.after, kRead);
    if (c.after == After::kAsSaved) EXPECT_EQ(row.after, kSaved);
  }
}

}  // namespace
