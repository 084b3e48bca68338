// The drawing file's JSON: reading with positions and errors, writing that reads back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "json/json.h"

namespace {

// Reads text that must be valid, calling hjson::parse itself. On failure the text and the error
// are reported and v is still returned, so the checks that follow may fail as well.
hjson::Value parseOk(const std::string& text) {
  hjson::Value v;
  std::string error;
  EXPECT_TRUE(hjson::parse(text, &v, &error)) << text << ": " << error;
  return v;
}

// Reads text that must be refused and returns the message for the caller to compare. v starts with
// a known string, so the check after the parse shows that a failure leaves the caller's value as
// it was, even when much of the text had already been read.
std::string parseError(const std::string& text) {
  hjson::Value v = hjson::Value::string("untouched");
  std::string error;
  EXPECT_FALSE(hjson::parse(text, &v, &error)) << text;
  EXPECT_EQ(v.asString(), "untouched");  // nothing half-read comes out
  return error;
}

// Deep comparison in which the order of members counts. Line and column are left out on purpose of
// the tests below, which compare a tree built by hand with one read from text.
bool sameValue(const hjson::Value& a, const hjson::Value& b) {
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case hjson::Value::kNull: return true;
    case hjson::Value::kBool: return a.asBool() == b.asBool();
    case hjson::Value::kNumber:
      return a.asNumber() == b.asNumber() && std::signbit(a.asNumber()) == std::signbit(b.asNumber());
    case hjson::Value::kString: return a.asString() == b.asString();
    case hjson::Value::kArray:
      if (a.items().size() != b.items().size()) return false;
      for (size_t i = 0; i < a.items().size(); ++i)
        if (!sameValue(a.items()[i], b.items()[i])) return false;
      return true;
    case hjson::Value::kObject:
      if (a.members().size() != b.members().size()) return false;
      for (size_t i = 0; i < a.members().size(); ++i)
        if (a.members()[i].first != b.members()[i].first ||
            !sameValue(a.members()[i].second, b.members()[i].second))
          return false;
      return true;
  }
  return false;
}

TEST(Json, ReadsADrawingKeepingOrderAndPositions) {
  // The spacing is part of the test: the positions checked below are counted in these lines, so a
  // blank added here moves them.
  const std::string text =
      "{\n"
      "  \"tilemode\": 1,\n"
      "  \"layers\": [ { \"name\": \"0\" }, {\"name\": \"WALLS\", \"locked\": true} ],\n"
      "  \"z\": null, \"a\": -2.5e1\n"
      "}";
  hjson::Value v = parseOk(text);
  ASSERT_TRUE(v.isObject());
  ASSERT_EQ(v.members().size(), 4u);
  EXPECT_EQ(v.members()[0].first, "tilemode");
  EXPECT_EQ(v.members()[2].first, "z");  // the order of the text, not of the keys
  EXPECT_EQ(v.members()[3].first, "a");
  EXPECT_EQ(v.find("a")->asNumber(), -25);
  EXPECT_EQ(v.find("missing"), nullptr);
  const hjson::Value* layers = v.find("layers");
  // Stops the test here if the array is missing, because the lines below dereference layers.
  ASSERT_TRUE(layers && layers->isArray());
  EXPECT_EQ(layers->items().size(), 2u);
  EXPECT_TRUE(layers->items()[1].find("locked")->asBool());
  EXPECT_STREQ(layers->items()[1].find("locked")->typeName(), "boolean");
  struct Row { const hjson::Value* value; int line, column; };
  for (const Row& row : {Row{&v, 1, 1}, Row{v.find("tilemode"), 2, 15}, Row{layers, 3, 13},
                         Row{&layers->items()[1], 3, 32}, Row{layers->items()[1].find("name"), 3, 41},
                         Row{v.find("z"), 4, 8}, Row{v.find("a"), 4, 19}}) {
    EXPECT_EQ(row.value->line(), row.line) << row.value->typeName();
    EXPECT_EQ(row.value->column(), row.column) << row.value->typeName();
  }
}

// Messages are compared whole, so changing their wording or position in the parser means changing
// these rows too.
TEST(Json, ErrorsNameLineAndColumn) {
  struct Row { const char* text; const char* error; };
  // Most positions point at the character that cannot stand there: in [1, 2,] that is the bracket
  // in column 7, after the comma. Faults of a whole token point at its start instead: an unclosed
  // string at its opening quote, a number out of range at its first character, a bad surrogate at
  // its backslash. A repeated key is reported where it stands the second time.
  const Row rows[] = {
      {"", "line 1, column 1: a value expected, found the end of the text"},
      {"{\n  \"a\": 1,\n  \"a\": 2\n}", "line 3, column 3: duplicate key \"a\""},
      {"{\"a\": 1 \"b\": 2}", "line 1, column 9: ',' or '}' expected, found '\"'"},
      {"[1, 2,]", "line 1, column 7: a value expected, found ']'"},
      {"[1 2]", "line 1, column 4: ',' or ']' expected, found '2'"},
      {"{\"a\" 1}", "line 1, column 6: ':' expected, found '1'"},
      {"{a: 1}", "line 1, column 2: a key in double quotes expected, found 'a'"},
      {"{\"a\": 1} x", "line 1, column 10: unexpected text after the document"},
      {"\n\n   1e999", "line 3, column 4: number 1e999 is out of range"},
      {"-1e400", "line 1, column 1: number -1e400 is out of range"},
      {"[01]", "line 1, column 2: a number may not have a leading zero"},
      {"[1.]", "line 1, column 4: a digit expected after the decimal point"},
      {"[1e+]", "line 1, column 5: a digit expected in the exponent"},
      {"[-]", "line 1, column 3: a digit expected in a number"},
      {"[.5]", "line 1, column 2: a value expected, found '.'"},
      {"[NaN]", "line 1, column 2: a value expected, found 'N'"},
      {"[Infinity]", "line 1, column 2: a value expected, found 'I'"},
      {"[tru]", "line 1, column 2: a value expected, found 't'"},
      {"\"abc", "line 1, column 1: string not closed"},
      {"[\"a\nb\"]", "line 1, column 2: string not closed on its line"},
      {"\"a\tb\"", "line 1, column 3: control character byte 0x09 in a string"},
      {"\"\\x\"", "line 1, column 2: unknown escape \\x"},
      {"\"\\u12G4\"", "line 1, column 6: four hexadecimal digits expected after \\u"},
      {"\"\\uDC00\"", "line 1, column 2: unpaired low surrogate in \\u escape"},
      {"\"\\uD800x\"", "line 1, column 2: high surrogate not followed by a low surrogate"},
      {"\"\\uD800\\u0041\"", "line 1, column 2: high surrogate not followed by a low surrogate"},
      {"{\"a\":\n[1,\n{\"b\": }]}", "line 3, column 7: a value expected, found '}'"},
  };
  for (const Row& row : rows) EXPECT_EQ(parseError(row.text), row.error) << row.text;
}

// The object has k0 to k199, and the text ends in a comma, so one more member must follow. With
// "last" that makes 201 members; with k17 the last key repeats the eighteenth.
TEST(Json, DuplicateKeyInALargeObjectIsFound) {
  std::string text = "{";
  for (int i = 0; i < 200; ++i) text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ",";
  std::string unique = text + "\"last\": 0}";
  EXPECT_EQ(parseOk(unique).members().size(), 201u);
  // The text is a single line and columns start at 1, so the opening quote of the second k17
  // stands in the column just after text.size().
  EXPECT_EQ(parseError(text + "\"k17\": 0}"),
            "line 1, column " + std::to_string(text.size() + 1) + ": duplicate key \"k17\"");
  // The same key in different objects is no duplicate.
  EXPECT_EQ(parseOk("[{\"a\": 1}, {\"a\": 2}, {\"b\": {\"a\": 3}, \"a\": 4}]").items().size(), 3u);
}

TEST(Json, StringEscapesReadAndWriteBack) {
  struct Row { const char* text; std::string value; };
  const Row rows[] = {
      {"\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"", "\"\\/\b\f\n\r\t"},
      {"\"\\u0041\\u00e9\\u20AC\"", "A\xc3\xa9\xe2\x82\xac"},
      {"\"\\ud83d\\ude00\"", "\xf0\x9f\x98\x80"},
      {"\"\\u0000x\"", std::string("\0x", 2)},
      {"\"caf\xc3\xa9\"", "caf\xc3\xa9"},  // UTF-8 passes through
      {"\"\"", ""},
  };
  for (const Row& row : rows) {
    hjson::Value v = parseOk(row.text);
    EXPECT_EQ(v.asString(), row.value) << row.text;
    // Goes through write and parse once more and compares values, because the writer is free to
    // choose another spelling than the row's.
    EXPECT_EQ(parseOk(hjson::write(v)).asString(), row.value) << row.text;
  }
  EXPECT_EQ(hjson::write(hjson::Value::string("a\"b\\c\n\x01")), "\"a\\\"b\\\\c\\n\\u0001\"\n");
}

TEST(Json, NumbersReadExactlyAndWriteInTheShortestForm) {
  struct Row { const char* text; double value; const char* written; };
  // Too large and too small are treated differently: 1e999 is an error in the rows above, while
  // 1e-400 is accepted and becomes 0. The largest double and the smallest one above zero, 5e-324,
  // must both come through exactly.
  const Row rows[] = {
      {"0", 0, "0"},
      {"-0", -0.0, "-0"},
      {"42", 42, "42"},
      {"-7.0", -7, "-7"},
      {"0.1", 0.1, "0.1"},
      {"1e2", 100, "100"},
      {"2.5E-3", 0.0025, "0.0025"},
      {"1.7976931348623157e308", 1.7976931348623157e308, "1.7976931348623157e+308"},
      {"5e-324", 5e-324, "5e-324"},
      {"1e-400", 0, "0"},  // too small to tell from zero
      {"0.30000000000000004", 0.30000000000000004, "0.30000000000000004"},
      {"3.141592653589793", 3.141592653589793, "3.141592653589793"},
      {"123456789012", 123456789012.0, "123456789012"},
  };
  for (const Row& row : rows) {
    hjson::Value v = parseOk(row.text);
    ASSERT_TRUE(v.isNumber()) << row.text;
    // This cannot tell -0 from 0, since the two compare equal; for the "-0" row it is the written
    // text below that shows the sign was kept.
    EXPECT_EQ(v.asNumber(), row.value) << row.text;
    EXPECT_EQ(hjson::write(v), std::string(row.written) + "\n") << row.text;
  }
  // NaN can be held in a Value but not written as a JSON number, so it comes out as null.
  EXPECT_EQ(hjson::write(hjson::Value::number(NAN)), "null\n");
}

TEST(Json, WritesIndentedInOrderAndReadsBackTheSame) {
  hjson::Value root = hjson::Value::object();
  root.set("tilemode", hjson::Value::number(1));
  root.set("empty", hjson::Value::object());
  // The references returned by set and append lead into root itself, so filling point fills the
  // tree. Finish with a child before adding the next entry to its parent, as is done here.
  hjson::Value& blocks = root.set("blocks", hjson::Value::array());
  hjson::Value& block = blocks.append(hjson::Value::object());
  block.set("name", hjson::Value::string("*Model_Space"));
  hjson::Value& point = block.set("origin", hjson::Value::array());
  for (double d : {0.5, -1.0, 2e-7}) point.append(hjson::Value::number(d));
  block.set("entities", hjson::Value::array());
  root.set("flag", hjson::Value::boolean(false));
  root.set("none", hjson::Value::null());
  std::string text = hjson::write(root);
  EXPECT_EQ(text,
            "{\n"
            "  \"tilemode\": 1,\n"
            "  \"empty\": {},\n"
            "  \"blocks\": [\n"
            "    {\n"
            "      \"name\": \"*Model_Space\",\n"
            "      \"origin\": [0.5, -1, 2e-07],\n"
            "      \"entities\": []\n"
            "    }\n"
            "  ],\n"
            "  \"flag\": false,\n"
            "  \"none\": null\n"
            "}\n");
  // Two separate checks: the text reads back to the tree it was made from, and writing that result
  // gives the same text, byte for byte.
  EXPECT_TRUE(sameValue(parseOk(text), root));
  EXPECT_EQ(hjson::write(parseOk(text)), text);

  // One line, for a JSON Lines record: no blank, no line break, even inside strings.
  root.set("text", hjson::Value::string("two\nlines"));
  // The compact form also leaves out the line break that write puts at the end, so the caller adds
  // its own between records. The break inside "two\nlines" becomes a backslash and an n.
  std::string line = hjson::writeCompact(root);
  EXPECT_EQ(line,
            "{\"tilemode\":1,\"empty\":{},\"blocks\":[{\"name\":\"*Model_Space\","
            "\"origin\":[0.5,-1,2e-07],\"entities\":[]}],\"flag\":false,\"none\":null,"
            "\"text\":\"two\\nlines\"}");
  EXPECT_TRUE(sameValue(parseOk(line), root));
}

TEST(Json, DeepNestingIsRefusedNotACrash) {
  // None of these brackets is closed, yet the expected error is about nesting and not about the
  // end of the text: the limit has to be noticed on the way down.
  std::string deep(100000, '[');
  std::string error = parseError(deep);
  // Only part of the message is checked, so the limit's number is not fixed here. The test
  // requires only that 500 levels are accepted and 100000 refused.
  EXPECT_NE(error.find("nesting deeper than"), std::string::npos) << error;
  std::string ok = std::string(500, '[') + std::string(500, ']');
  EXPECT_TRUE(parseOk(ok).isArray());
}

}  // namespace

namespace {

TEST(Json, CopiesAreDeepAndIndependent) {
  hjson::Value original = parseOk("{\"name\": \"DOOR\", \"origin\": [1, 2, 3], \"sub\": {\"k\": [\"x\"]}}");
  // Edits at three depths follow: a member replaced, an array item replaced, an item appended two
  // objects down. original must still hold DOOR, 1 and a single item in "k", while the copy's "k"
  // has two.
  hjson::Value copy = original;
  copy.members()[0].second = hjson::Value::string("WINDOW");
  copy.members()[1].second.items()[0] = hjson::Value::number(9);
  copy.members()[2].second.members()[0].second.append(hjson::Value::null());
  EXPECT_EQ(original.find("name")->asString(), "DOOR");
  EXPECT_EQ(original.find("origin")->items()[0].asNumber(), 1);
  EXPECT_EQ(original.find("sub")->find("k")->items().size(), 1u);
  EXPECT_EQ(copy.find("sub")->find("k")->items().size(), 2u);
  // A copy takes its positions along, so an error found later in a copied value can still name the
  // line it was read from.
  EXPECT_EQ(copy.find("origin")->line(), original.find("origin")->line());
  hjson::Value assigned;
  assigned = original;
  // An assignment that cleared its target before copying would lose the value here.
  assigned = assigned;  // self-assignment keeps the value
  EXPECT_EQ(hjson::write(assigned), hjson::write(original));
  // assigned is not read again after the move; only the value that arrived in moved is checked.
  hjson::Value moved = std::move(assigned);
  EXPECT_EQ(hjson::write(moved), hjson::write(original));
  // Values of one type answer the others' questions with empty results.
  hjson::Value number = hjson::Value::number(5);
  EXPECT_EQ(number.asString(), "");
  EXPECT_TRUE(number.items().empty());
  EXPECT_TRUE(number.members().empty());
  // find answers a missing key and a value that is no object alike, with nullptr, so callers need
  // one check for both.
  EXPECT_EQ(number.find("x"), nullptr);
}

}  // namespace
