// The parse runs ahead of the reading on a thread of its own, batch by batch:
// what a drawing reads to, the first refusal and the warnings before it are the
// same as when both run on one thread, across many batches. And what was read
// keeps no room for growth in its lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acdb15/dictionary_entries.h"
#include "acdb15/object_state.h"
#include "dbdict.h"
#include "dbsymtb.h"
#include "unit/acdb15/db_test_support.h"

namespace {

class ParseThread : public dbtest::StrictTest {};

// A drawing of many entities (far more than a batch holds), with extra text
// before the first and after the last.
std::string manyLines(int count, const std::string& before, const std::string& after) {
  std::string text = "{\"layers\": [{\"name\": \"PARTS\"}], \"blocks\": [{\"name\": \"*Model_Space\", "
                     "\"entities\": [" + before;
  for (int i = 0; i < count; ++i) {
    if (i || !before.empty()) text += ",\n";
    text += "{\"type\": \"line\", \"start\": [" + std::to_string(i) + ", 0, 0], \"end\": [" +
            std::to_string(i) + ".5, 1, 0], \"layer\": \"PARTS\"}";
  }
  return text + after + "]}]}";
}

struct Outcome {
  bool read = false;
  std::string error;
  std::string saved;
  std::vector<std::string> warnings;
};

Outcome readBoth(const std::string& text, bool parseThread) {
  Outcome out;
  hostdb::ReadOptions options;
  options.parseThread = parseThread;
  options.warn = [&out](const std::string& w) { out.warnings.push_back(w); };
  AcDbDatabase* db = hostdb::readDrawingText(text, "t.json", options, &out.error);
  out.read = db != nullptr;
  if (db) {
    std::string error;
    EXPECT_TRUE(hostdb::writeDrawingText(db, &out.saved, &error)) << error;
  }
  delete db;
  return out;
}

void expectSame(const std::string& text, Outcome* threaded = nullptr) {
  Outcome a = readBoth(text, true);
  Outcome b = readBoth(text, false);
  EXPECT_EQ(a.read, b.read);
  EXPECT_EQ(a.error, b.error);
  EXPECT_EQ(a.saved, b.saved);
  EXPECT_EQ(a.warnings, b.warnings);
  if (threaded) *threaded = a;
}

TEST_F(ParseThread, ManyBatchesReadToTheSameDrawing) {
  Outcome out;
  expectSame(manyLines(20000, "", ""), &out);
  ASSERT_TRUE(out.read) << out.error;
  EXPECT_NE(out.saved.find("\"start\": [19999, 0, 0]"), std::string::npos);
}

TEST_F(ParseThread, TheFirstRefusalHoldsWhateverFollows) {
  // An entity refused early, while the parse runs ahead into a text that it
  // refuses itself further on: the reader's refusal is the one given.
  Outcome out;
  expectSame(manyLines(20000, "{\"type\": \"spline\"}", ", {\"type\": ") , &out);
  EXPECT_FALSE(out.read);
  EXPECT_EQ(out.error, "t.json: line 1, column 91: unknown entity type \"spline\"");
  // Refused at the very end by the parser, after every batch was read.
  expectSame(manyLines(20000, "", ", {\"type\": "), &out);
  EXPECT_FALSE(out.read);
  EXPECT_EQ(out.error, "t.json: line 20000, column 94: a value expected, found ']'");
  // Refused at the end by the reader, once the names are looked up.
  expectSame(manyLines(20000, "", ", {\"type\": \"line\", \"layer\": \"NOPE\"}"), &out);
  EXPECT_EQ(out.error, "t.json: line 20000, column 111: layer \"NOPE\" does not exist");
}

TEST_F(ParseThread, WarningsComeInTheOrderOfTheFileUpToTheRefusal) {
  std::string text = "{\"early\": 1, \"blocks\": [{\"name\": \"*Model_Space\", \"entities\": ["
                     "{\"type\": \"line\", \"odd\": 2}, {\"type\": \"spline\"}, "
                     "{\"type\": \"line\", \"late\": 3}]}], \"after\": 4}";
  Outcome out;
  expectSame(text, &out);
  EXPECT_FALSE(out.read);
  EXPECT_EQ(out.warnings, (std::vector<std::string>{"t.json: line 1, column 11: unknown field \"early\"",
                                                    "t.json: line 1, column 87: unknown field \"odd\""}));
  // Without the refusal every warning comes, the last one after the blocks.
  std::string fine = text.replace(text.find("spline"), 6, "line");
  expectSame(fine, &out);
  EXPECT_TRUE(out.read) << out.error;
  ASSERT_EQ(out.warnings.size(), 4u);
  EXPECT_EQ(out.warnings[3], "t.json: line 1, column 150: unknown field \"after\"");
}

TEST_F(ParseThread, StrictFieldsStopAtTheFirstUnknownField) {
  hostdb::ReadOptions options;
  options.strictFields = true;
  std::string error;
  AcDbDatabase* refused =
      hostdb::readDrawingText(manyLines(5000, "", "") + "   ", "t.json", options, &error);
  EXPECT_NE(refused, nullptr) << error;
  delete refused;
  std::string text = manyLines(5000, "{\"type\": \"line\", \"odd\": 1}", "");
  text.insert(1, "\"early\": true, ");
  refused = hostdb::readDrawingText(text, "t.json", options, &error);
  EXPECT_EQ(refused, nullptr);
  delete refused;
  EXPECT_EQ(error, "t.json: line 1, column 11: unknown field \"early\"");
}

TEST_F(ParseThread, TheListsReadGiveBackTheirRoomForGrowth) {
  // A block of many entities and dictionaries of many entries, one inside another:
  // each list holds what it was read with and no more.
  std::string text = manyLines(1000, "", "");
  text.pop_back();  // the drawing's closing brace
  text += ", \"namedObjects\": {\"entries\": {\"D\": {\"type\": \"dictionary\", \"entries\": {";
  for (int i = 0; i < 300; ++i)
    text += (i ? ", " : "") + std::string("\"E") + std::to_string(i) + "\": {\"type\": \"xrecord\"}";
  text += "}}}}}";
  std::string error;
  db = hostdb::readDrawingText(text, "t.json", &error);
  ASSERT_NE(db, nullptr) << error;
  AcDbBlockTable* table = nullptr;
  ASSERT_EQ(db->getBlockTable(table, AcDb::kForRead), Acad::eOk);
  AcDbBlockTableRecord* model = nullptr;
  ASSERT_EQ(table->getAt("*Model_Space", model, AcDb::kForRead), Acad::eOk);
  table->close();
  const std::vector<AcDbObjectId>& ids = AcDbObjectState::entities(model).ids;
  EXPECT_EQ(ids.size(), 1000u);
  EXPECT_EQ(ids.capacity(), ids.size());
  model->close();
  AcDbDictionary* named = nullptr;
  ASSERT_EQ(db->getNamedObjectsDictionary(named, AcDb::kForRead), Acad::eOk);
  AcDbDictionary* inner = nullptr;
  ASSERT_EQ(named->getAt("D", reinterpret_cast<AcDbObject*&>(inner), AcDb::kForRead), Acad::eOk);
  named->close();
  const auto& entries = AcDbObjectState::entries(inner).list;
  EXPECT_EQ(entries.size(), 300u);
  EXPECT_EQ(entries.capacity(), entries.size());
  inner->close();
}

}  // namespace
