// The parse runs ahead of the reading on a thread of its own, batch by batch:
// what a drawing reads to, the first refusal and the warnings before it are the
// same as when both run on one thread, across many batches. And what was read
// keeps no room for growth in its lists.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "acdb15/dictionary_entries.h"
#include "acrx15/fault.h"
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
  size_t parts = 0;
  size_t premade = 0;  // proxies whose graphics were offered made ahead
  size_t threads = 0;  // threads the read started
};

// The ways to read: parse and reading turn by turn on one thread; the parse on a
// thread of its own; and from a file, a block's entities parsed in small parts on
// one more thread, each guess of a part's start waited for, or not (then what is
// split hangs on how the threads run); and a file that would be split, read on
// the caller's thread alone.
enum class Way { kOneThread, kParseThread, kParts, kPartsAsTheyCome, kFileOneThread };

// The file's name as the text's, so that messages compare.
std::string asText(std::string line, const std::string& path) {
  if (line.compare(0, path.size(), path) == 0) line.replace(0, path.size(), "t.json");
  return line;
}

Outcome readWay(const std::string& text, Way way, bool strictFields = false) {
  Outcome out;
  hostdb::ReadOptions options;
  options.strictFields = strictFields;
  options.parseThread = way != Way::kOneThread && way != Way::kFileOneThread;
  options.threadsStarted = &out.threads;
  options.warn = [&out](const std::string& w) { out.warnings.push_back(w); };
  AcDbDatabase* db;
  if (way == Way::kParts || way == Way::kPartsAsTheyCome || way == Way::kFileOneThread) {
    std::string path = testing::TempDir() + "parts_" + std::to_string(getpid()) + ".json";
    {
      std::ofstream f(path, std::ios::binary);
      f << text;
    }
    options.partBytes = 16 << 10;
    options.partsInTurn = way == Way::kParts;
    options.partsTaken = &out.parts;
    options.premadeTaken = &out.premade;
    db = hostdb::readDrawingFile(path, options, &out.error);
    std::remove(path.c_str());
    out.error = asText(out.error, path);
    for (std::string& w : out.warnings) w = asText(w, path);
  } else {
    db = hostdb::readDrawingText(text, "t.json", options, &out.error);
  }
  out.read = db != nullptr;
  if (db) {
    std::string error;
    EXPECT_TRUE(hostdb::writeDrawingText(db, &out.saved, &error)) << error;
  }
  delete db;
  return out;
}

// Every way reads the text to the same drawing, refusal and warnings; the
// outcome of the parts is given back.
void expectSame(const std::string& text, Outcome* threaded = nullptr, bool strictFields = false) {
  Outcome b = readWay(text, Way::kOneThread, strictFields);
  for (Way way : {Way::kParseThread, Way::kPartsAsTheyCome, Way::kParts, Way::kFileOneThread}) {
    Outcome a = readWay(text, way, strictFields);
    EXPECT_EQ(a.read, b.read);
    EXPECT_EQ(a.error, b.error);
    EXPECT_EQ(a.saved, b.saved);
    EXPECT_EQ(a.warnings, b.warnings);
    if (threaded && way == Way::kParts) *threaded = a;
  }
}

// A damage to a drawing's text: a `from` replaced by `to`.
struct Damage {
  const char* what;
  const char* from;
  const char* to;
};

// Each damage at up to `places` places, at least `step` bytes apart, so that some
// fall inside parts: every way refuses the damaged text alike. strict: the damage
// that is a refusal only with strict fields.
void expectRefusedEveryWay(const std::string& text, const std::vector<Damage>& damages,
                           int places, size_t step, const char* strict = nullptr) {
  for (const Damage& d : damages) {
    size_t at = 0;
    for (int n = 0; n < places; ++n) {
      at = text.find(d.from, at + step);
      if (at == std::string::npos) break;
      std::string damaged = text;
      damaged.replace(at, std::strlen(d.from), d.to);
      SCOPED_TRACE(std::string(d.what) + " at " + std::to_string(at));
      Outcome out;
      expectSame(damaged, &out, strict && std::strcmp(d.what, strict) == 0);
      EXPECT_FALSE(out.read);
      EXPECT_FALSE(out.error.empty());
    }
  }
}

TEST_F(ParseThread, ManyBatchesReadToTheSameDrawing) {
  Outcome out;
  expectSame(manyLines(20000, "", ""), &out);
  ASSERT_TRUE(out.read) << out.error;
  EXPECT_NE(out.saved.find("\"start\": [19999, 0, 0]"), std::string::npos);
  EXPECT_GT(out.parts, 40u);  // the parts were taken, not all dropped
}

// Entities that a part may begin inside of, as their text looks like the end of
// one entity and the start of the next: a text that holds one, a proxy's list of
// graphics; and lists where no part may go: the blocks, a block whose name comes
// after its entities, the named objects.
std::string lookalikes(int count) {
  std::string text = "{\"layers\": [{\"name\": \"A\"}, {\"name\": \"B\"}],\n\"blocks\": [";
  for (int b = 0; b < 3; ++b) {
    std::string name = b == 0 ? "*Model_Space" : "BLK" + std::to_string(b);
    std::string entities = "\"entities\": [";
    for (int i = 0; i < count; ++i) {
      if (i) entities += i % 3 ? "," : " ,\n  ";
      switch (i % 4) {
        case 0:
          entities += "{\"type\": \"text\", \"position\": [" + std::to_string(i) +
                      ", 0, 0], \"height\": 1, \"string\": \"}, {\\\"type\\\": \\\"line\\\"},{" +
                      std::to_string(i) + "\"}";
          break;
        case 1:
          entities += "{\"type\": \"proxyEntity\", \"graphics\": [{\"type\": \"line\", "
                      "\"start\": [0, 0, 0], \"end\": [1, 1, 0]},{\"type\": \"circle\", "
                      "\"center\": [0, 0, 0], \"radius\": " + std::to_string(i + 1) + "}]}";
          break;
        default:
          entities += "{\"type\": \"line\", \"start\": [" + std::to_string(i) +
                      ", 0, 0], \"end\": [1, 1, 0], \"layer\": \"" + (i % 2 ? "A" : "B") + "\"}";
      }
    }
    entities += "]";
    text += (b ? ",\n" : "") + std::string("{") +
            (b == 2 ? entities + ", \"name\": \"" + name + "\"}"
                    : "\"name\": \"" + name + "\", " + entities + "}");
  }
  text += "],\n\"namedObjects\": {\"entries\": {";
  for (int i = 0; i < count; ++i)
    text += (i ? ",\n" : "") + std::string("\"X") + std::to_string(i) +
            "\": {\"type\": \"xrecord\", \"data\": [[1, \"},{\"], [70, " + std::to_string(i) + "]]}";
  return text + "}}}";
}

// Without the parse thread nothing else starts either, not even for a file large
// enough to be split; with it, the parse and the parts have a thread each.
TEST_F(ParseThread, TheThreadsAReadStarts) {
  std::string text = manyLines(3000, "", "");
  Outcome one = readWay(text, Way::kFileOneThread), parts = readWay(text, Way::kParts);
  EXPECT_EQ(one.threads, 0u);
  EXPECT_EQ(one.parts, 0u);
  EXPECT_EQ(readWay(text, Way::kOneThread).threads, 0u);
  EXPECT_EQ(readWay(text, Way::kParseThread).threads, 1u);
  EXPECT_EQ(parts.threads, 2u);
  EXPECT_GT(parts.parts, 0u);
  EXPECT_EQ(one.saved, parts.saved);
}

TEST_F(ParseThread, PartsThatBeginInsideAnEntityOrOutsideAListAreDropped) {
  Outcome out;
  expectSame(lookalikes(3000), &out);
  ASSERT_TRUE(out.read) << out.error;
  EXPECT_GT(out.parts, 10u);
}

// Proxies whose graphics the second parse makes ahead of the reader where it can:
// lines, arcs and circles naming layers and linetypes, with an unknown field;
// and graphics it leaves to the reader: extended data, a text, a proxy among
// them, none at all. layersLast: the records come after the blocks, so that the
// names are not known yet when the proxies are read.
std::string proxyDrawing(int count, bool layersLast) {
  std::string tables =
      "\"layers\": [{\"name\": \"A\"}, {\"name\": \"B\"}], \"linetypes\": [{\"name\": \"DASHED\"}]";
  std::string text = "{" + (layersLast ? std::string() : tables + ",\n") +
                     "\"blocks\": [{\"name\": \"*Model_Space\", \"entities\": [";
  for (int i = 0; i < count; ++i) {
    std::string n = std::to_string(i);
    std::string g;
    switch (i % 8) {
      case 0: g = "{\"type\": \"line\", \"start\": [" + n + ", 0, 0], \"end\": [1, 2, 3], \"layer\": \"A\", \"color\": 3}"; break;
      case 1: g = "{\"type\": \"arc\", \"center\": [" + n + ", 1, 0], \"radius\": 2, \"startAngle\": 0, \"endAngle\": 1.5, \"linetype\": \"DASHED\", \"visible\": false}"; break;
      case 2: g = "{\"type\": \"circle\", \"center\": [0, " + n + ", 0], \"radius\": 1.25, \"layer\": \"B\", \"odd\": " + n + "}"; break;
      case 3: g = "{\"type\": \"line\", \"start\": [0, 0, 0], \"end\": [" + n + ", 1, 0], \"xdata\": [[1001, \"APP\"], [1000, \"x\"]]}"; break;
      case 4: g = "{\"type\": \"line\", \"start\": [0, 0, 0], \"end\": [1, 1, 0]}, {\"type\": \"text\", \"position\": [" + n + ", 0, 0], \"height\": 1, \"string\": \"t\"}"; break;
      case 5: g = "{\"type\": \"proxyEntity\", \"graphics\": [{\"type\": \"line\", \"start\": [" + n + ", 0, 0], \"end\": [1, 1, 0]}]}"; break;
      case 6: break;
      default:
        g = "{\"type\": \"line\", \"start\": [" + n + ", 0, 0], \"end\": [1, 1, 0], \"layer\": \"B\", \"linetype\": \"DASHED\"}, "
            "{\"type\": \"circle\", \"center\": [0, 0, " + n + "], \"radius\": 3, \"normal\": [0, 1, 0], \"layer\": \"A\"}, "
            "{\"type\": \"arc\", \"center\": [0, 0, 0], \"radius\": 4, \"startAngle\": 1, \"endAngle\": 2}";
    }
    text += (i ? ",\n" : "") + std::string("{\"type\": \"proxyEntity\", \"application\": \"App\", \"graphics\": [") + g +
            "], \"layer\": \"" + (i % 2 ? "A" : "B") + "\"}";
  }
  return text + "]}]" + (layersLast ? ",\n" + tables : std::string()) + "}";
}

TEST_F(ParseThread, GraphicsMadeAheadReadAsTheReaderMakesThem) {
  for (bool layersLast : {false, true}) {
    SCOPED_TRACE(layersLast ? "records after the blocks" : "records first");
    Outcome out;
    expectSame(proxyDrawing(2000, layersLast), &out);
    ASSERT_TRUE(out.read) << out.error;
    EXPECT_GE(out.parts, 8u);
    EXPECT_GT(out.premade, 300u);  // made ahead, and offered to the reader
    EXPECT_EQ(out.warnings.size(), 250u);  // every "odd" of the graphics, in order
    EXPECT_NE(out.saved.find("\"layer\": \"A\",\n              \"color\": 3"), std::string::npos);
  }
}

TEST_F(ParseThread, DamagedGraphicsAreRefusedByTheReaderAsEver) {
  expectRefusedEveryWay(
      proxyDrawing(2000, false),
      {
          {"a radius that is no number", "\"radius\": 1.25", "\"radius\": \"r\""},
          {"a layer that is no name", "\"layer\": \"A\", \"color\"", "\"layer\": 7, \"color\""},
          {"a layer that does not exist", "\"linetype\": \"DASHED\"}", "\"linetype\": \"NONE\"}"},
          {"a zero normal", "\"normal\": [0, 1, 0]", "\"normal\": [0, 0, 0]"},
      },
      6, 20000);
}

TEST_F(ParseThread, AFaultInTheReadingCountsTheGraphicsAsEver) {
  // A fault counts the calls of the reading, the making of graphics among them:
  // with a fault given, every list is made by the reader, in the file's order.
  const std::string text = proxyDrawing(2000, false);
  for (int nth : {900, 4000}) {
    auto readWithFault = [&](Way way) {
      hostfault::clear();
      std::string error;
      EXPECT_TRUE(hostfault::add("dwgInFields#" + std::to_string(nth) + "=" +
                                     std::to_string(Acad::eInvalidInput),
                                 &error))
          << error;
      Outcome out = readWay(text, way);
      EXPECT_EQ(hostfault::faults().at(0).fired, 1);
      return out;
    };
    Outcome one = readWithFault(Way::kOneThread);
    EXPECT_FALSE(one.read);
    EXPECT_NE(one.error.find("could not be read"), std::string::npos) << one.error;
    for (Way way : {Way::kParseThread, Way::kPartsAsTheyCome, Way::kParts, Way::kFileOneThread}) {
      Outcome out = readWithFault(way);
      EXPECT_EQ(out.error, one.error);
      EXPECT_EQ(out.premade, 0u);
    }
    hostfault::clear();
  }
}

TEST_F(ParseThread, ARefusalInAnyPartIsTheSameRefusal) {
  // The same drawing refused at one entity after another, each time somewhere
  // else among the parts: by the reader, by the parser, by the handler.
  expectRefusedEveryWay(
      manyLines(4000, "", ""),
      {
          {"an unknown entity type", "\"type\": \"line\"", "\"type\": \"spline\""},
          {"no comma", "},\n{", "}\n{"},
          {"a value cut", "0, 0], \"end\"", "0, ], \"end\""},
          {"a duplicate key", "\"layer\": \"PARTS\"}", "\"layer\": \"PARTS\", \"end\": 1}"},
          {"a lone surrogate", "\"PARTS\"}", "\"\\uDC00\"}"},
          {"an unknown field", "\"layer\": \"PARTS\"}", "\"layer\": \"PARTS\", \"odd\": 1}"},
      },
      16, 9000, "an unknown field");
}

TEST_F(ParseThread, NestingTooDeepInAPartIsRefusedAsAnywhere) {
  std::string text = manyLines(4000, "", "");
  size_t at = text.find("\"end\"", text.size() / 2);
  text.insert(at, "\"deep\": " + std::string(1200, '[') + std::string(1200, ']') + ", ");
  Outcome out;
  expectSame(text, &out);
  EXPECT_FALSE(out.read);
  EXPECT_NE(out.error.find("nesting deeper than 1000 levels"), std::string::npos) << out.error;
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

TEST_F(ParseThread, WarningsComeInTheOrderOfTheFileOnlyForAFileRead) {
  std::string text = "{\"early\": 1, \"blocks\": [{\"name\": \"*Model_Space\", \"entities\": ["
                     "{\"type\": \"line\", \"odd\": 2}, {\"type\": \"spline\"}, "
                     "{\"type\": \"line\", \"late\": 3}]}], \"after\": 4}";
  Outcome out;
  expectSame(text, &out);
  // A refused file gets its refusal alone, not the warnings met before it.
  EXPECT_FALSE(out.read);
  EXPECT_EQ(out.warnings, std::vector<std::string>());
  // Without the refusal every warning comes, the last one after the blocks.
  std::string fine = text.replace(text.find("spline"), 6, "line");
  expectSame(fine, &out);
  EXPECT_TRUE(out.read) << out.error;
  EXPECT_EQ(out.warnings, (std::vector<std::string>{
                              "t.json: line 1, column 11: unknown field \"early\"",
                              "t.json: line 1, column 87: unknown field \"odd\"",
                              "t.json: line 1, column 134: unknown field \"late\"",
                              "t.json: line 1, column 150: unknown field \"after\""}));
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
