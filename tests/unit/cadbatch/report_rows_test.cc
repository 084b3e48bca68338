// Reports of this version and of the one before it (eight columns, no message,
// signal or shard) read back, as --merge-reports and --resume need them; a record
// with the other kind's number of fields is named.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cadbatch/report_file.h"
#include "cadbatch/shard_coverage.h"

namespace {

using cadbatch::Outcome;
using cadbatch::ReportRow;

// EXPECT is used because gtest's ASSERT macros can return only from a void function. The path
// comes back even if the open failed, and the test then fails at the read. Binary mode keeps the
// line ends as given.
std::string writeFile(const std::string& name, const std::string& text) {
  std::string path = ::testing::TempDir() + "/" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  EXPECT_NE(f, nullptr);
  if (f) {
    std::fputs(text.c_str(), f);
    std::fclose(f);
  }
  return path;
}

TEST(ReportRows, OldAndNewReportsRead) {
  const std::string oldHeader = "path,outcome,exit,seconds,before,after,result,finished\n";
  // The old header's line end is cut off before the three new columns are added, which makes 8 + 3
  // = 11 names on one line.
  const std::string newHeader = oldHeader.substr(0, oldHeader.size() - 1) + ",message,signal,shard\n";
  // The expected error is a part of the text, looked for only where reads is false. Records are
  // counted with the header as the first, so the short row is record 2. In the quoted case the
  // comma belongs to the message and each doubled quote reads as one.
  struct Case {
    const char* name;
    const char* file;
    std::string text;
    bool reads;
    std::string message, signal, shard, error;
  } cases[] = {
      {"old CSV", "old.csv", oldHeader + "set/a.json,crashed,-6,0.5,,,,10\n", true, "", "", "",
       ""},
      {"new CSV", "new.csv",
       newHeader + "set/a.json,crashed,-6,0.5,,,,10,SIGABRT,SIGABRT,1/3\n", true, "SIGABRT",
       "SIGABRT", "1/3", ""},
      {"new CSV with a quoted message", "quoted.csv",
       newHeader + "set/a.json,refused,1,0.5,,,,10,\"Unknown command \"\"CLAEN\"\", line 1\",,\n",
       true, "Unknown command \"CLAEN\", line 1", "", "", ""},
      {"an old record under the new header", "mixed.csv",
       newHeader + "set/a.json,crashed,-6,0.5,,,,10\n", false, "", "", "",
       "record 2: 8 fields, the header has 11"},
      {"old JSON Lines", "old.jsonl",
       "{\"path\":\"set/a.json\",\"outcome\":\"crashed\",\"exit\":-6,\"seconds\":0.5,"
       "\"before\":null,\"after\":null,\"result\":\"\",\"finished\":10}\n",
       true, "", "", "", ""},
      {"new JSON Lines", "new.jsonl",
       "{\"path\":\"set/a.json\",\"outcome\":\"crashed\",\"exit\":-6,\"seconds\":0.5,"
       "\"before\":null,\"after\":null,\"result\":\"\",\"finished\":10,"
       "\"message\":\"SIGABRT\",\"signal\":\"SIGABRT\",\"shard\":\"2/3\"}\n",
       true, "SIGABRT", "SIGABRT", "2/3", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = writeFile(c.file, c.text);
    std::vector<ReportRow> rows;
    std::string error;
    ASSERT_EQ(cadbatch::readReport(path, &rows, &error), c.reads) << error;
    // A report that is refused has no rows to compare, only its error.
    if (!c.reads) {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      continue;
    }
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].path, "set/a.json");
    // The refused row was written with exit 1, the crashed ones with -6, so one check serves both.
    EXPECT_EQ(rows[0].exit, rows[0].outcome == Outcome::kRefused ? 1 : -6);
    // For the old kinds these three are expected empty: columns a report lacks are no error.
    EXPECT_EQ(rows[0].message, c.message);
    EXPECT_EQ(rows[0].signal, c.signal);
    EXPECT_EQ(rows[0].shard, c.shard);
    std::remove(path.c_str());
  }
}

// What is written reads back the same, in both kinds of file.
TEST(ReportRows, WrittenRowsReadBack) {
  // The comma, space and quotes in the path make the CSV writer quote the field and double its
  // quotes, and the JSON writer escape them.
  ReportRow row;
  row.path = "set/a, \"b\".json";
  row.outcome = Outcome::kTimedOut;
  row.exit = -9;
  row.seconds = 2.5;
  // The flags tell counts that are present from the null ones seen in the JSON records above, so
  // they are set along with the counts.
  row.hasBefore = row.hasAfter = true;
  row.before = row.after = {{"ACME", {3, 2}}};
  row.finished = 12.5;
  row.message = "timed out after 2.5 s";
  row.signal = "SIGKILL";
  row.shard = "0/2";
  // writeReport is given no format, so the name is all that can tell it which kind of file to
  // write.
  for (const char* name : {"back.csv", "back.jsonl"}) {
    SCOPED_TRACE(name);
    std::string path = ::testing::TempDir() + "/" + name;
    std::string error;
    ASSERT_TRUE(cadbatch::writeReport(path, {row}, &error)) << error;
    std::vector<ReportRow> rows;
    ASSERT_TRUE(cadbatch::readReport(path, &rows, &error)) << error;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].path, row.path);
    EXPECT_EQ(rows[0].after, row.after);
    EXPECT_EQ(rows[0].message, row.message);
    EXPECT_EQ(rows[0].signal, row.signal);
    EXPECT_EQ(rows[0].shard, row.shard);
    std::remove(path.c_str());
  }
}

TEST(ReportRows, MissingShardsAreNamed) {
  // Makes one row for each shard text, with nothing else filled in, as coverage is worked out from
  // that field.
  auto rowsOf = [](std::vector<std::string> shards) {
    std::vector<ReportRow> rows;
    for (const std::string& shard : shards) {
      ReportRow row;
      row.shard = shard;
      rows.push_back(row);
    }
    return rows;
  };
  // A shard is index/count with the index from 0, and each count is a run of its own. So 1/4 and
  // 0/2 lack 1/2 of one run and 0/4, 2/4 and 3/4 of the other, listed by count and then index
  // whatever the order of the rows. A repeated shard counts once. The huge count must give
  // nothing, or the answer would hold 999999999 names.
  struct Case {
    std::vector<std::string> shards, missing;
  } cases[] = {
      {{"0/3", "2/3", "0/3"}, {"1/3"}},
      {{"0/3", "1/3", "2/3"}, {}},
      {{"", ""}, {}},                        // whole runs
      {{"1/4", "0/2"}, {"1/2", "0/4", "2/4", "3/4"}},
      {{"5/3", "x/3", "0/1000000000"}, {}},  // not shards of a run
  };
  for (const Case& c : cases)
    EXPECT_EQ(cadbatch::missingShards(rowsOf(c.shards)), c.missing);
}

}  // namespace

namespace {

// The index must lie from 0 to count - 1 and the whole text must be used up, so even a trailing
// space is refused.
TEST(ReportRows, ShardsOfTheCommandLine) {
  struct Case {
    const char* text;
    bool valid;
    int index, count;
  } cases[] = {
      {"0/1", true, 0, 1}, {"2/3", true, 2, 3}, {"3/3", false, 0, 0}, {"1/0", false, 0, 0},
      {"-1/3", false, 0, 0}, {"1/3x", false, 0, 0}, {"1/3 ", false, 0, 0}, {"1", false, 0, 0},
      {"", false, 0, 0},
  };
  for (const Case& c : cases) {
    // No shard has -7 in it, so finding it again proves that a refused text wrote to neither
    // output. The zeros in the refused cases are not compared.
    int index = -7, count = -7;
    EXPECT_EQ(cadbatch::parseShard(c.text, &index, &count), c.valid) << c.text;
    EXPECT_EQ(index, c.valid ? c.index : -7) << c.text;
    EXPECT_EQ(count, c.valid ? c.count : -7) << c.text;
  }
}

}  // namespace
