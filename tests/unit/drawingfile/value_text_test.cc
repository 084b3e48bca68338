// The values of an entry written as text: escapes, numbers in their shortest form,
// indentation, all reading back the same; copies of values.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "json/json.h"
#include "unit/json_text.h"

namespace {

// Reads text that must be valid. A failed parse is recorded with the text and its error, but
// EXPECT does not stop the test: v is returned as the parser left it and the caller goes on.
hjson::Value parseOk(const std::string& text) {
  hjson::Value v;
  std::string error;
  EXPECT_TRUE(testjson::parse(text, &v, &error)) << text << ": " << error;
  return v;
}

// Compares two trees by walking them together: types first, then contents, calling itself for
// items and members. Object members are paired by position, so {"a":1,"b":2} and {"b":2,"a":1}
// count as different. That lets the round trips below prove that order is kept as well.
bool sameValue(const hjson::Value& a, const hjson::Value& b) {
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case hjson::Value::kNull: return true;
    case hjson::Value::kBool: return a.asBool() == b.asBool();
    case hjson::Value::kNumber:
      // 0.0 == -0.0 is true in C++, so the sign bit is compared too. A NaN is never equal, not
      // even to itself.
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

TEST(ValueText, StringEscapesReadAndWriteBack) {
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
    EXPECT_EQ(parseOk(hjson::write(v)).asString(), row.value) << row.text;
  }
  EXPECT_EQ(hjson::write(hjson::Value::string("a\"b\\c\n\x01")), "\"a\\\"b\\\\c\\n\\u0001\"\n");
}

TEST(ValueText, NumbersReadExactlyAndWriteInTheShortestForm) {
  struct Row { const char* text; double value; const char* written; };
  // The written column may differ from the text read, since only the double is kept: -7.0 comes
  // back as -7 and 1e2 as 100.
  const Row rows[] = {
      {"0", 0, "0"},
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
    EXPECT_EQ(v.asNumber(), row.value) << row.text;
    EXPECT_EQ(hjson::write(v), std::string(row.written) + "\n") << row.text;
  }
  // JSON has no form for NaN, so null is written, and the number does not survive a round trip.
  EXPECT_EQ(hjson::write(hjson::Value::number(NAN)), "null\n");
}

TEST(ValueText, WritesIndentedInOrderAndReadsBackTheSame) {
  hjson::Value root = hjson::Value::object();
  root.set("tilemode", hjson::Value::number(1));
  root.set("empty", hjson::Value::object());
  // set and append return a reference to the value now held in the tree, so blocks, block and
  // point are filled in place. Each is last used before its parent gets another entry; keep that
  // order if you add lines, as a reference might not outlive a change to its parent.
  hjson::Value& blocks = root.set("blocks", hjson::Value::array());
  hjson::Value& block = blocks.append(hjson::Value::object());
  block.set("name", hjson::Value::string("*Model_Space"));
  hjson::Value& point = block.set("origin", hjson::Value::array());
  for (double d : {0.5, -1.0, 2e-7}) point.append(hjson::Value::number(d));
  block.set("entities", hjson::Value::array());
  root.set("flag", hjson::Value::boolean(false));
  root.set("none", hjson::Value::null());
  std::string text = hjson::write(root);
  // The layout depends on the contents: an array of plain numbers stays on one line, one that
  // holds an object takes a line for each item, and empty containers close at once. 2e-7 is
  // written with two exponent digits, as 2e-07.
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
  EXPECT_TRUE(sameValue(parseOk(text), root));
  // Writing what was read must give the same text again, so saving repeatedly does not change it.
  EXPECT_EQ(hjson::write(parseOk(text)), text);

  // One line, for a JSON Lines record: no blank, no line break, even inside strings.
  root.set("text", hjson::Value::string("two\nlines"));
  std::string line = hjson::writeCompact(root);
  EXPECT_EQ(line,
            "{\"tilemode\":1,\"empty\":{},\"blocks\":[{\"name\":\"*Model_Space\","
            "\"origin\":[0.5,-1,2e-07],\"entities\":[]}],\"flag\":false,\"none\":null,"
            "\"text\":\"two\\nlines\"}");
  EXPECT_TRUE(sameValue(parseOk(line), root));
}

}  // namespace

namespace {

TEST(ValueText, CopiesAreDeepAndIndependent) {
  hjson::Value original = parseOk("{\"name\": \"DOOR\", \"origin\": [1, 2, 3], \"sub\": {\"k\": [\"x\"]}}");
  // The three edits below reach different depths: a member, an item of an array, and an array
  // inside a nested object. A copy that shared storage at one of those levels would show the
  // change in original.
  hjson::Value copy = original;
  copy.members()[0].second = hjson::Value::string("WINDOW");
  copy.members()[1].second.items()[0] = hjson::Value::number(9);
  copy.members()[2].second.members()[0].second.append(hjson::Value::null());
  EXPECT_EQ(original.find("name")->asString(), "DOOR");
  EXPECT_EQ(original.find("origin")->items()[0].asNumber(), 1);
  EXPECT_EQ(original.find("sub")->find("k")->items().size(), 1u);
  EXPECT_EQ(copy.find("sub")->find("k")->items().size(), 2u);
  hjson::Value assigned;
  assigned = original;
  assigned = assigned;  // self-assignment keeps the value
  EXPECT_EQ(hjson::write(assigned), hjson::write(original));
  hjson::Value moved = std::move(assigned);
  EXPECT_EQ(hjson::write(moved), hjson::write(original));
  // Values of one type answer the others' questions with empty results.
  hjson::Value number = hjson::Value::number(5);
  EXPECT_EQ(number.asString(), "");
  EXPECT_TRUE(number.items().empty());
  EXPECT_TRUE(number.members().empty());
  EXPECT_EQ(number.find("x"), nullptr);
}

}  // namespace
