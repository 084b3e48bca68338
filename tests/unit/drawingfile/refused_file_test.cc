// Drawing files that are refused: one line naming the file and the place.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "unit/acdb15/db_test_support.h"

namespace {

// Feeds small broken drawings to the reader as text and checks that each is turned down with a
// null result and one exact line of error. The cases sit in a table at the end, and each row
// becomes a test of its own through the fixture's parameter. The test body reads the row's text
// twice, first with default options and then without the parse thread, and wants the same message
// from both. Since messages hold line and column numbers, changing the spacing or field order of a
// row's text also changes its expected message.
struct RefusedCase {
  // Becomes the last part of the test's name, so it must be unique in the table and use only
  // characters that gtest accepts there, without spaces or dashes.
  const char* name;
  const char* text;
  // The whole error expected, or only its beginning when it ends with a space. NotJson ends with
  // "column 13: " and so leaves the words after the place open; a row that ends with a letter is
  // compared in full.
  const char* message;
};

// WithParamInterface is added to the existing fixture because TestWithParam would bring in a
// second ::testing::Test base beside the one StrictTest already has.
class RefusedFile : public dbtest::StrictTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedFile, WithOneLineNamingThePlace) {
  std::string error;
  // The name "bad.json" is only a label for the message, as the text comes from memory; it has to
  // match the start of the messages in the table.
  AcDbDatabase* refused = hostdb::readDrawingText(GetParam().text, "bad.json", &error);
  EXPECT_EQ(refused, nullptr);
  // Deleting null does nothing. If a drawing is accepted after all, the check above fails but the
  // test goes on, and this frees the database.
  delete refused;
  // The parser's own wording is its own; the place is ours.
  std::string expected = GetParam().message;
  // A trailing space selects the comparison by prefix. The test for empty comes first because
  // back() on an empty string is undefined. An error shorter than the prefix is no trouble: substr
  // stops at its end, and the comparison then fails in the normal way.
  if (!expected.empty() && expected.back() == ' ') EXPECT_EQ(error.substr(0, expected.size()), expected);
  else EXPECT_EQ(error, expected);
  // This matters most for the prefix rows, where a line break in the parser's own words would
  // otherwise go unnoticed.
  EXPECT_EQ(error.find('\n'), std::string::npos);
  // The same refusal when the text is parsed on the reader's own thread.
  hostdb::ReadOptions oneThread;
  oneThread.parseThread = false;
  // A separate string, so that the second reading cannot pass on a message left by the first.
  std::string alone;
  refused = hostdb::readDrawingText(GetParam().text, "bad.json", oneThread, &alone);
  EXPECT_EQ(refused, nullptr);
  delete refused;
  // Compares with the first error in full, not with the table. For the prefix rows this also holds
  // the parser's wording to be the same with and without the parse thread.
  EXPECT_EQ(alone, error);
}

// Wraps entities in the smallest drawing that has a model space, by joining string literals, so
// the argument must be a literal too. The part in front is 50 characters long once the escapes are
// resolved, so the first entity starts at column 51. For {"type": "spline"} the value of "type"
// comes 9 characters later, at column 60, as UnknownType expects. Changing the wrapper shifts the
// columns of all rows that use it.
#define ENTITY(json) "{\"blocks\": [{\"name\": \"*Model_Space\", \"entities\": [" json "]}]}"

// Columns count from 1 and point at the value at fault, not at its field name: in CircleZeroRadius
// the 0 is at column 80. When a field is missing there is no value to point at, so the place is
// the opening brace of the object, as with column 51 in CircleWithoutRadius or 81 in
// EdgeWithoutRadius. For duplicates it is the second use that is named. Handles are compared
// without regard to case and shown in capitals, so "2a" is reported as 2A, while a layer name is
// shown as written.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedFile,
    ::testing::Values(
        RefusedCase{"NotJson", "{\"layers\": [", "bad.json: line 1, column 13: "},
        RefusedCase{"NotAnObject", "[1, 2]", "bad.json: line 1, column 1: a drawing must be a JSON object"},
        RefusedCase{"WrongFieldType", ENTITY("{\"type\": \"circle\", \"radius\": \"big\"}"),
                    "bad.json: line 1, column 80: \"radius\" must be a number"},
        RefusedCase{"PointOfTwo", ENTITY("{\"type\": \"line\", \"start\": [1, 2]}"),
                    "bad.json: line 1, column 77: \"start\" must be a list of three numbers"},
        RefusedCase{"NonFinite", ENTITY("{\"type\": \"circle\", \"radius\": 1e999}"),
                    "bad.json: line 1, column 80: "},
        RefusedCase{"HandleTwice",
                    ENTITY("{\"type\": \"line\", \"handle\": \"2a\"}, {\"type\": \"line\", \"handle\": \"2A\"}"),
                    "bad.json: line 1, column 112: handle 2A is used twice"},
        RefusedCase{"ObjectHandleTwice",
                    "{\"namedObjects\": {\"entries\": {\"A\": {\"type\": \"xrecord\", \"handle\": \"2A\"}, "
                    "\"B\": {\"type\": \"dictionary\", \"entries\": {\"C\": {\"type\": \"xrecord\", \"handle\": \"2a\"}}}}}}",
                    "bad.json: line 1, column 148: handle 2A is used twice"},
        RefusedCase{"HandleNotHex", ENTITY("{\"type\": \"line\", \"handle\": \"2G\"}"),
                    "bad.json: line 1, column 78: \"handle\" must be a hexadecimal handle string"},
        RefusedCase{"MissingLayer", ENTITY("{\"type\": \"line\", \"layer\": \"NOPE\"}"),
                    "bad.json: line 1, column 77: layer \"NOPE\" does not exist"},
        RefusedCase{"MissingLinetype", ENTITY("{\"type\": \"line\", \"linetype\": \"DOTS\"}"),
                    "bad.json: line 1, column 80: linetype \"DOTS\" does not exist"},
        RefusedCase{"MissingBlock", ENTITY("{\"type\": \"blockReference\", \"block\": \"DOOR\"}"),
                    "bad.json: line 1, column 87: block \"DOOR\" does not exist"},
        RefusedCase{"UnknownType", ENTITY("{\"type\": \"spline\"}"),
                    "bad.json: line 1, column 60: unknown entity type \"spline\""},
        RefusedCase{"ZeroNormal", ENTITY("{\"type\": \"circle\", \"radius\": 1, \"normal\": [0, 0, 0]}"),
                    "bad.json: line 1, column 93: \"normal\" is a zero vector"},
        // A circle's or an arc's radius is above 0, as an edge's is.
        RefusedCase{"CircleWithoutRadius", ENTITY("{\"type\": \"circle\", \"center\": [0, 0, 0]}"),
                    "bad.json: line 1, column 51: the radius of a circle must be greater than 0"},
        RefusedCase{"CircleZeroRadius", ENTITY("{\"type\": \"circle\", \"radius\": 0}"),
                    "bad.json: line 1, column 80: the radius of a circle must be greater than 0"},
        RefusedCase{"ArcNegativeRadius", ENTITY("{\"type\": \"arc\", \"radius\": -0.5}"),
                    "bad.json: line 1, column 77: the radius of an arc must be greater than 0"},
        RefusedCase{"ArcWithoutRadius", ENTITY("{\"type\": \"arc\", \"startAngle\": 1}"),
                    "bad.json: line 1, column 51: the radius of an arc must be greater than 0"},
        RefusedCase{"ZeroScale",
                    ENTITY("{\"type\": \"blockReference\", \"scale\": [1, 0, 1]}"),
                    "bad.json: line 1, column 87: \"scale\" has a zero scale factor"},
        RefusedCase{"BadColour", ENTITY("{\"type\": \"line\", \"color\": 300}"),
                    "bad.json: line 1, column 77: \"color\" must be a colour index from 0 to 256"},
        RefusedCase{"LayerTwice", "{\"layers\": [{\"name\": \"A\"}, {\"name\": \"a\"}]}",
                    "bad.json: line 1, column 37: layer \"a\" is defined twice"},
        RefusedCase{"GraphicsOnMissingLayer",
                    ENTITY("{\"type\": \"proxyEntity\", \"graphics\": [{\"type\": \"line\", \"layer\": \"X\"}]}"),
                    "bad.json: line 1, column 114: layer \"X\" does not exist"},
        RefusedCase{"UnknownObjectType",
                    "{\"namedObjects\": {\"entries\": {\"K\": {\"type\": \"widget\"}}}}",
                    "bad.json: line 1, column 45: unknown object type \"widget\""},
        RefusedCase{"BadXData", ENTITY("{\"type\": \"line\", \"xdata\": [[1000]]}"),
                    "bad.json: line 1, column 78: \"xdata\": must be a [groupCode, value] pair"},
        RefusedCase{"XDataFormAgainstItsCode",
                    ENTITY("{\"type\": \"line\", \"xdata\": [[1001, \"A\"], [1070, \"x\"]]}"),
                    "bad.json: line 1, column 98: \"xdata\": group code 1070 takes a number"},
        RefusedCase{"BadSysVar", "{\"sysvars\": {\"CMDDIA\": 70000}}",
                    "bad.json: line 1, column 24: system variable \"CMDDIA\" must be a 16-bit "
                    "integer or a string"},
        RefusedCase{"ListExpected", "{\"layers\": {}}",
                    "bad.json: line 1, column 12: \"layers\" must be a list"},
        // The assembly is the assembly module's to check, component by component.
        RefusedCase{"AssemblyNotAnObject", "{\"assembly\": []}",
                    "bad.json: line 1, column 14: \"assembly\" must be an object"},
        // The edges of solids, bodies and regions: curves of three kinds, geometry only.
        RefusedCase{"EdgeOfAnotherType", ENTITY("{\"type\": \"solid3d\", \"edges\": [{\"type\": \"text\"}]}"),
                    "bad.json: line 1, column 90: an edge is a line, an arc or a circle, not \"text\""},
        RefusedCase{"EdgeWithoutType", ENTITY("{\"type\": \"solid3d\", \"edges\": [{\"start\": [0, 0, 0]}]}"),
                    "bad.json: line 1, column 81: an edge needs a \"type\" string"},
        RefusedCase{"EdgeWithALayer",
                    ENTITY("{\"type\": \"solid3d\", \"edges\": [{\"type\": \"line\", \"layer\": \"0\"}]}"),
                    "bad.json: line 1, column 107: an edge (line) has no field \"layer\""},
        RefusedCase{"EdgeWithAHandle",
                    ENTITY("{\"type\": \"solid3d\", \"edges\": [{\"type\": \"line\", \"handle\": \"2A\"}]}"),
                    "bad.json: line 1, column 108: an edge (line) has no field \"handle\""},
        RefusedCase{"EdgeWithAnotherKindsField",
                    ENTITY("{\"type\": \"body\", \"edges\": [{\"type\": \"line\", \"radius\": 1}]}"),
                    "bad.json: line 1, column 105: an edge (line) has no field \"radius\""},
        RefusedCase{"EdgesNotAList", ENTITY("{\"type\": \"region\", \"edges\": {}}"),
                    "bad.json: line 1, column 79: \"edges\" must be a list of curves"},
        RefusedCase{"EdgeNotAnObject", ENTITY("{\"type\": \"region\", \"edges\": [1]}"),
                    "bad.json: line 1, column 80: an edge must be an object"},
        RefusedCase{"EdgePointOfTwo",
                    ENTITY("{\"type\": \"solid3d\", \"edges\": [{\"type\": \"line\", \"start\": [1, 2]}]}"),
                    "bad.json: line 1, column 107: \"start\" must be a list of three numbers"},
        RefusedCase{"EdgeZeroNormal",
                    ENTITY("{\"type\": \"solid3d\", \"edges\": [{\"type\": \"circle\", \"radius\": 1, "
                           "\"normal\": [0, 0, 0]}]}"),
                    "bad.json: line 1, column 123: \"normal\" is a zero vector"},
        RefusedCase{"EdgeZeroRadius",
                    ENTITY("{\"type\": \"solid3d\", \"edges\": [{\"type\": \"circle\", \"radius\": 0}]}"),
                    "bad.json: line 1, column 110: the radius of an edge must be greater than 0"},
        RefusedCase{"EdgeNegativeRadius",
                    ENTITY("{\"type\": \"solid3d\", \"edges\": [{\"type\": \"arc\", \"radius\": -2}]}"),
                    "bad.json: line 1, column 107: the radius of an edge must be greater than 0"},
        RefusedCase{"EdgeWithoutRadius", ENTITY("{\"type\": \"solid3d\", \"edges\": [{\"type\": \"arc\"}]}"),
                    "bad.json: line 1, column 81: the radius of an edge must be greater than 0"},
        RefusedCase{"EdgeRadiusNotANumber",
                    ENTITY("{\"type\": \"solid3d\", \"edges\": [{\"type\": \"circle\", \"radius\": \"big\"}]}"),
                    "bad.json: line 1, column 110: \"radius\" must be a number"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

}  // namespace
