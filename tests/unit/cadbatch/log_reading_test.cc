// Reading the run's log and the reports: a line torn by a kill is passed over only
// at the end; the fingerprint line is no row; what is written reads back whatever
// its fields hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cadbatch/report_file.h"
#include "scratch_dir.h"

namespace {

using cadbatch::Outcome;
using cadbatch::ReportRow;

// A report row as one line of JSON without its line break, so that a test can cut it or join it as
// it needs. hasAfter is set while after stays empty: a census that found nothing, which differs
// from no census.
std::string rowLine(const std::string& path, Outcome outcome = Outcome::kDone) {
  ReportRow row;
  row.path = path;
  row.outcome = outcome;
  row.hasBefore = row.hasAfter = true;
  row.before = {{"ACME", {3, 2}}};
  return hjson::writeCompact(cadbatch::rowToJson(row));
}

// Written in the compact form, so that it can be compared with writeCompact's text.
const std::string kFingerprint = "{\"fingerprint\":{\"script\":null,\"census\":true}}";

TEST(LogReading, ATornLineIsPassedOverOnlyAtTheEnd) {
  const std::string a = rowLine("set/a.json"), b = rowLine("set/b.json", Outcome::kRefused);
  // Half of an object has no closing brace, so it cannot parse as JSON.
  const std::string torn = b.substr(0, b.size() / 2);
  struct Case {
    const char* name;
    std::string text;
    bool tolerateTornEnd;
    std::vector<std::string> paths;  // the rows read
    std::string error;               // when it does not read: a part of the message
  } cases[] = {
      {"whole", kFingerprint + "\n" + a + "\n" + b + "\n", true, {"set/a.json", "set/b.json"}, ""},
      {"the last line torn", kFingerprint + "\n" + a + "\n" + torn, true, {"set/a.json"}, ""},
      {"the last line torn, read strictly", kFingerprint + "\n" + a + "\n" + torn, false, {},
       ": line 3: "},
      {"a torn line in the middle", kFingerprint + "\n" + torn + "\n" + a + "\n", true, {},
       ": line 2: "},
      {"a torn line in the middle, the last line torn too",
       kFingerprint + "\n" + a + "\n" + torn + "\n" + b + "\n" + torn, true, {}, ": line 3: "},
      {"a damaged line that ends as a line does", a + "\n" + torn + "\n", true, {}, ": line 2: "},
      {"a line that is JSON but no row", a + "\n{\"path\": 3}\n" + b + "\n", true, {},
       ": line 2: not a report row"},
      {"blank lines", "\n" + a + "\n\n" + b + "\n\n", false, {"set/a.json", "set/b.json"}, ""},
      {"empty", "", false, {}, ""},
  };
  cadbatch_test::ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = dir.write("cadbatch.jsonl", c.text);
    std::vector<ReportRow> rows;
    std::string error;
    bool read = cadbatch::readReport(path, &rows, &error, c.tolerateTornEnd);
    // An empty error in the case means that the read must succeed; an empty file does, with no
    // rows.
    EXPECT_EQ(read, c.error.empty()) << error;
    if (!read) {
      // The message must have the line's number straight after the file's path, so that the damage
      // can be found.
      EXPECT_NE(error.find(path + c.error), std::string::npos) << error;
      continue;
    }
    std::vector<std::string> paths;
    for (const ReportRow& row : rows) paths.push_back(row.path);
    EXPECT_EQ(paths, c.paths);
  }
}

// The fingerprint given back holds what is inside the "fingerprint" member, without the wrapper.
TEST(LogReading, TheFirstFingerprintIsKeptAndIsNoRow) {
  cadbatch_test::ScratchDir dir;
  // Differs from the first in census alone, so the text compared below tells which of the two was
  // kept.
  const std::string other = "{\"fingerprint\":{\"script\":null,\"census\":false}}";
  std::string path = dir.write("cadbatch.jsonl", kFingerprint + "\n" + rowLine("set/a.json") +
                                                     "\n" + other + "\n");
  std::vector<ReportRow> rows;
  std::string error;
  hjson::Value fingerprint;
  ASSERT_TRUE(cadbatch::readReport(path, &rows, &error, true, &fingerprint)) << error;
  ASSERT_EQ(rows.size(), 1u);
  ASSERT_TRUE(fingerprint.isObject());
  EXPECT_EQ(hjson::writeCompact(fingerprint), "{\"script\":null,\"census\":true}");

  path = dir.write("plain.jsonl", rowLine("set/a.json") + "\n");
  // fingerprint still holds the object from the read above. A log without one must set it back to
  // null, or the caller would compare with another log's.
  ASSERT_TRUE(cadbatch::readReport(path, &rows, &error, true, &fingerprint)) << error;
  EXPECT_TRUE(fingerprint.isNull());
}

// A row's proxies are counts: a negative or broken count is a damaged report.
TEST(LogReading, ADamagedCountIsNamed) {
  // The rest of a row, valid in itself, so that the count under "before" is the one thing wrong in
  // each case.
  const std::string row =
      "\"outcome\":\"done\",\"exit\":0,\"seconds\":1,\"after\":null,\"result\":\"\","
      "\"finished\":1}";
  const std::string header = "path,outcome,exit,seconds,before,after,result,finished\n";
  struct Case {
    const char* name;
    const char* file;
    std::string text;
  } cases[] = {
      {"negative", "n.jsonl",
       "{\"path\":\"a\",\"before\":{\"ACME\":{\"entities\":-1,\"objects\":0}}," + row + "\n"},
      {"a fraction", "f.jsonl",
       "{\"path\":\"a\",\"before\":{\"ACME\":{\"entities\":1.5,\"objects\":0}}," + row + "\n"},
      {"no objects", "o.jsonl", "{\"path\":\"a\",\"before\":{\"ACME\":{\"entities\":1}}," + row + "\n"},
      {"negative in CSV", "n.csv",
       header + "a,done,0,1,\"{\"\"ACME\"\":{\"\"entities\"\":0,\"\"objects\"\":-2}}\",,,1\n"},
  };
  cadbatch_test::ScratchDir dir;
  // In CSV the census is JSON inside a quoted field, with its quotes doubled. It must pass the
  // same check as in JSON lines once it is unquoted.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = dir.write(c.file, c.text);
    std::vector<ReportRow> rows;
    std::string error;
    EXPECT_FALSE(cadbatch::readReport(path, &rows, &error));
    EXPECT_NE(error.find("a row's proxies are not a census"), std::string::npos) << error;
  }
}

// A name from a NUL-separated list may hold a line break, a comma or a quote.
TEST(LogReading, AnyPathReadsBackFromBothKinds) {
  cadbatch_test::ScratchDir dir;
  // Both kinds go through the same two calls with the same arguments, so the file name's ending is
  // what tells them apart.
  for (const char* name : {"back.csv", "back.jsonl"}) {
    for (const std::string path : {"set/line\nbreak.json", "set/cr\r.json", "set/a, \"b\".json",
                                   "set/plain.json"}) {
      SCOPED_TRACE(std::string(name) + ": " + path);
      ReportRow row;
      row.path = path;
      row.outcome = Outcome::kRefused;
      row.exit = 1;
      // The message has a line break even when the path is plain, so every round tests a field
      // that spans lines.
      row.message = "line 1:\n" + path;
      std::string file = dir / name, error;
      // The row is written twice and the second one is checked: if a break inside the first row
      // were taken for its end, the count or the second row would come out wrong.
      ASSERT_TRUE(cadbatch::writeReport(file, {row, row}, &error)) << error;
      std::vector<ReportRow> rows;
      ASSERT_TRUE(cadbatch::readReport(file, &rows, &error)) << error;
      ASSERT_EQ(rows.size(), 2u);
      EXPECT_EQ(rows[1].path, path);
      EXPECT_EQ(rows[1].message, row.message);
    }
  }
}

// The CR before each line break belongs to the line end and not to the last field: "2\r\n" must
// give a finished of 2. The header line has a CR too, and the columns must still be recognized.
TEST(LogReading, ACsvWrittenOnWindowsReads) {
  cadbatch_test::ScratchDir dir;
  std::string path = dir.write(
      "crlf.csv",
      "path,outcome,exit,seconds,before,after,result,finished\r\nset/a.json,done,0,1,,,,2\r\n"
      "set/b.json,refused,1,1,,,,2\r\n");
  std::vector<ReportRow> rows;
  std::string error;
  ASSERT_TRUE(cadbatch::readReport(path, &rows, &error)) << error;
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].path, "set/b.json");
  EXPECT_EQ(rows[1].finished, 2);
}

}  // namespace
