// The drawing file: what is read, what is saved, and what is refused.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "unit/acdb15/db_test_support.h"
#include "dbents.h"
#include "dbproxy.h"
#include "dbsymtb.h"
#include "unit/json_text.h"

namespace {

using DrawingFileTest = dbtest::StrictTest;

// One drawing that holds the awkward cases together: layer and linetype names in another letter
// case than their records, a block reference that comes before its block, a block that refers to
// itself, erased proxies, an object of an unknown class, and entities with and without handles.
// The raw string passes the JSON quotes and backslashes through untouched.
const char* const kDrawing = R"({
  "tilemode": 0,
  "sysvars": { "CMDDIA": 0, "USERS1": "hello" },
  "layers": [ { "name": "0" }, { "name": "WALLS", "locked": true, "handle": "21", "color": 3 } ],
  "linetypes": [ { "name": "DASHED" } ],
  "blocks": [
    { "name": "*Model_Space", "entities": [
      { "type": "line", "handle": "2a", "layer": "walls", "start": [0, 0, 0], "end": [1, 2, 3],
        "xdata": [[1001, "APP"], [1000, "text"], [1070, 7], [1040, 2.5], [1010, [1, 2, 3]]] },
      { "type": "circle", "center": [1, 1, 0], "radius": 2, "color": 1, "linetype": "dashed" },
      { "type": "arc", "center": [0, 0, 0], "radius": 1, "startAngle": 0, "endAngle": 1.5,
        "normal": [0, 0, -1], "visible": false },
      { "type": "text", "position": [5, 5, 0], "height": 2, "string": "Hi \"there\"" },
      { "type": "blockReference", "block": "DOOR", "position": [10, 0, 0], "scale": [2, 2, 2],
        "rotation": 0.5, "extensionDictionary": { "type": "dictionary", "entries": {
          "X": { "type": "xrecord", "data": [[1, "a"], [70, 3]] } } } },
      { "type": "proxyEntity", "application": "ACME", "erased": true, "graphics": [
        { "type": "line", "start": [0, 0, 0], "end": [1, 0, 0] } ] }
    ] },
    { "name": "*Paper_Space", "entities": [] },
    { "name": "DOOR", "origin": [1, 0, 0], "entities": [
      { "type": "blockReference", "block": "DOOR" } ] }
  ],
  "namedObjects": { "handle": "C", "entries": {
    "P": { "type": "proxyObject", "application": "ACME", "note": "kept", "size": [1, 2] },
    "D": { "type": "dictionary", "entries": {
      "Q": { "type": "object", "class": "NoSuchClass", "application": "GONE",
             "fields": [1, "two", [3, 4, 5]], "erased": true } } }
  } },
  "assembly": { "components": [ { "name": "A", "position": [[1,0,0,0],[0,1,0,0],[0,0,1,0],[0,0,0,1]] } ] }
})";

TEST_F(DrawingFileTest, SavedDrawingReadsBackToTheSameText) {
  load(kDrawing);
  std::string first = save();
  load(first);
  std::string second = save();
  // The two saves are compared with each other, not with kDrawing, whose layout and letter case
  // need not match what is written. Saving must reach a fixed point after one round.
  EXPECT_EQ(first, second);
  hjson::Value root;
  std::string error;
  ASSERT_TRUE(testjson::parse(first, &root, &error)) << error;
  EXPECT_EQ(root.find("tilemode")->asNumber(), 0);
  EXPECT_NE(first.find("\"USERS1\": \"hello\""), std::string::npos) << first;
  EXPECT_NE(first.find("\"components\""), std::string::npos);
  EXPECT_NE(first.find("\"class\": \"NoSuchClass\""), std::string::npos);
  // A proxy keeps every field it was read with.
  EXPECT_NE(first.find("\"note\": \"kept\",\n        \"size\": [1, 2]"), std::string::npos) << first;
}

// The assembly module checks the components as it reads them, one at a time, so
// that a damaged one fails alone; the file keeps them as they were.
TEST_F(DrawingFileTest, DamagedAssemblyIsKeptAsRead) {
  // Each component is wrong in its own way: a number in place of an object, a numeric name with a
  // 1 by 1 position, and a nested "components" that is an object where the outer one is a list.
  const char* assembly = R"({ "components": [ 7, { "name": 3, "position": [[1]] },
      { "name": "B", "solid": "zz", "components": { } } ] })";
  load(std::string("{ \"assembly\": ") + assembly + " }");
  hjson::Value expected;
  std::string error;
  ASSERT_TRUE(testjson::parse(assembly, &expected, &error)) << error;
  ASSERT_NE(hostdb::drawingAssembly(db), nullptr);
  // Both sides go through the same writer, so the spacing of the literal above does not matter,
  // only its values and their order.
  EXPECT_EQ(hjson::write(*hostdb::drawingAssembly(db)), hjson::write(expected));
  hjson::Value saved;
  ASSERT_TRUE(testjson::parse(save(), &saved, &error)) << error;
  EXPECT_EQ(hjson::write(*saved.find("assembly")), hjson::write(expected));
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs cadhost on a drawing with an empty script and saves it; its exit status.
int runCadhost(const std::string& dir, const std::string& in, const std::string& out) {
  // The paths reach the shell unquoted, so they must hold no spaces or shell characters. Each run
  // truncates out.txt and err.txt, which then show the latest run only.
  std::string command = std::string(HOST_BIN_DIR) + "/cadhost --drawing " + in + " --script " +
                        dir + "/empty.scr --save " + out + " >" + dir + "/out.txt 2>" + dir +
                        "/err.txt";
  int status = std::system(command.c_str());
  // The wait status has to be decoded first; -1 stands for a command that did not exit normally
  // and cannot equal a real exit status.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(DrawingFileTest, CadhostSavesTheDrawingItOpenedAsTheSameDrawing) {
  // Must be a writable array, as mkdtemp replaces the six X's in place.
  char dir[] = "/tmp/acdb15cadhostXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string d = dir;
  std::ofstream(d + "/empty.scr").close();
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before cadhost opens it.
  std::ofstream(d + "/in.json") << kDrawing;
  ASSERT_EQ(runCadhost(d, d + "/in.json", d + "/first.json"), 0) << slurp(d + "/err.txt");
  // The second run opens what the first one saved, so equal files show that the saved form is
  // stable across processes.
  ASSERT_EQ(runCadhost(d, d + "/first.json", d + "/second.json"), 0) << slurp(d + "/err.txt");
  EXPECT_EQ(slurp(d + "/err.txt"), "");
  std::string first = slurp(d + "/first.json");
  EXPECT_EQ(first, slurp(d + "/second.json"));
  load(kDrawing);
  EXPECT_EQ(first, save()) << "cadhost saves what the library saves";
  for (const char* f : {"/empty.scr", "/in.json", "/first.json", "/second.json", "/out.txt", "/err.txt"})
    std::remove((d + f).c_str());
  // rmdir succeeds only on an empty directory, so this also checks that cadhost left no file
  // behind beyond the six removed above.
  EXPECT_EQ(rmdir(dir), 0);
}

}  // namespace
