// The reader's side of the text: refusals of what is no JSON, or no text, named
// by line and column; duplicate keys; nesting; what any order of keys means; and
// fields that nothing reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <random>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "unit/acdb15/db_test_support.h"
#include "dbents.h"
#include "dbsymtb.h"

namespace {

using ReaderSyntax = dbtest::StrictTest;

// Short JSON drawings go to the reader, and each test judges either the exact refusal, with its
// line and column, or the drawing that was accepted. Refusals mostly pass through `refusal`, which
// expects a null database and a message without a line break, then returns the message for the
// test to compare. Accepted texts usually go through `load`, after which `save` gives the text to
// search or to load again. Several tests do that second round, so that the saved form must itself
// be readable and save unchanged.
std::string refusal(const std::string& text, const hostdb::ReadOptions& options = {}) {
  std::string error;
  AcDbDatabase* db = hostdb::readDrawingText(text, "bad.json", options, &error);
  EXPECT_EQ(db, nullptr) << text;
  // Deleting null does nothing, which is the expected case. The check above does not end the
  // function, so a text accepted by mistake leaves a database that has to be freed here.
  delete db;
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  return error;
}

TEST_F(ReaderSyntax, TextThatIsNoJsonIsRefusedAtItsPlace) {
  struct Row {
    std::string text;
    const char* error;
  };
  const Row rows[] = {
      {"", "line 1, column 1: a value expected, found the end of the text"},
      {"  \n", "line 2, column 1: a value expected, found the end of the text"},
      {"{\"sysvars\": {\"A\": 1 \"B\": 2}}", "line 1, column 21: ',' or '}' expected, found '\"'"},
      {"{\"layers\": [{\"name\": \"A\"} {}]}", "line 1, column 27: ',' or ']' expected, found '{'"},
      {"{\"layers\": [{\"name\": \"A\"},]}", "line 1, column 27: a value expected, found ']'"},
      {"{\"tilemode\" 1}", "line 1, column 13: ':' expected, found '1'"},
      {"{tilemode: 1}", "line 1, column 2: a key in double quotes expected, found 't'"},
      {"{\"tilemode\": 1} x", "line 1, column 17: unexpected text after the document"},
      {std::string("{\"tilemode\": 1}\0{", 17),
       "line 1, column 16: unexpected text after the document (byte 0x00)"},
      {"{\"sysvars\": {\n\n   \"A\": 1e999}}", "line 3, column 9: a number out of range"},
      {"{\"sysvars\": {\"A\": -1.8e308}}", "line 1, column 19: a number out of range"},
      {"{\"tilemode\": 1.}", "line 1, column 16: a digit expected after the decimal point"},
      {"{\"tilemode\": 1e+}", "line 1, column 17: a digit expected in the exponent"},
      {"{\"tilemode\": NaN}", "line 1, column 14: a value expected, found 'N'"},
      {"{\"tilemode\": tru}", "line 1, column 17: a value expected, found '}'"},
      {"{\"sysvars\": {\"A\": \"a\tb\"}}", "line 1, column 21: control character byte 0x09 in a string"},
      {"{\"sysvars\": {\"A\": \"\\x\"}}", "line 1, column 20: unknown escape after \\: 'x'"},
      {"{\"sysvars\": {\"A\": \"\\u12G4\"}}",
       "line 1, column 20: four hexadecimal digits expected after \\u"},
      {"{\"sysvars\": {\"A\": \"abc", "line 1, column 23: string not closed"},
      {"{\"a\":\n[1,\n{\"b\": }]}", "line 3, column 7: a value expected, found '}'"},
      // A zero byte alone after the document is text after it, as the two above are.
      {std::string("{\"tilemode\": 1}\0", 16),
       "line 1, column 16: unexpected text after the document (byte 0x00)"},
      // DEL is a control character: named by its value, never shown raw.
      {"{\"tilemode\": \x7f}", "line 1, column 14: a value expected, found byte 0x7F"},
      // Lines that end in CR LF: the place is that of the value, on its own line.
      {"{\"tilemode\":\r\n  2}", "line 2, column 3: \"tilemode\" must be 0 or 1"},
  };
  for (const Row& row : rows) EXPECT_EQ(refusal(row.text), std::string("bad.json: ") + row.error) << row.text;
}

// Bad bytes are placed at the first byte of the broken sequence. The two kinds of lone surrogate
// escape differ: in a layer name whose opening quote is column 22, a high one is reported at its
// backslash, column 23, but a low one at the quote, column 22. A change to where surrogates are
// detected shows up in these columns.
TEST_F(ReaderSyntax, TextThatIsNotUtf8IsRefusedAtItsPlace) {
  struct Row {
    const char* what;
    std::string text;
    const char* error;
  };
  const Row rows[] = {
      {"a stray byte", "{\"layers\": [{\"name\": \"A\xff\"}]}",
       "line 1, column 24: text that is not UTF-8 (byte 0xFF)"},
      {"a cut sequence", "{\"layers\": [{\"name\": \"\xc3\"}]}",
       "line 1, column 23: text that is not UTF-8 (byte 0xC3)"},
      {"an overlong form", "{\"layers\": [{\"name\": \"\xc0\xaf\"}]}",
       "line 1, column 23: text that is not UTF-8 (byte 0xC0)"},
      {"a surrogate's bytes", "{\"layers\": [{\"name\": \"\xed\xa0\x80\"}]}",
       "line 1, column 23: text that is not UTF-8 (byte 0xED)"},
      {"in a key", "{\"sysvars\": {\"\xff\": 1}}", "line 1, column 15: text that is not UTF-8 (byte 0xFF)"},
      {"a lone low surrogate", "{\"layers\": [{\"name\": \"\\uDC00\"}]}",
       "line 1, column 22: a \\u escape of an unpaired surrogate"},
      {"a lone high surrogate", "{\"layers\": [{\"name\": \"\\uD800x\"}]}",
       "line 1, column 23: a \\u escape of an unpaired surrogate"},
      {"a high surrogate before no low one", "{\"sysvars\": {\"\\uD800\\u0041\": 1}}",
       "line 1, column 15: a \\u escape of an unpaired surrogate"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(refusal(row.text), std::string("bad.json: ") + row.error) << row.what;
  // Text that is UTF-8, written or escaped, is read and saved as it is.
  AcDbDatabase* db = load("{\"layers\": [{\"name\": \"caf\xc3\xa9\"}, {\"name\": \"\\u20ac\\ud83d\\ude00\"}]}");
  ASSERT_NE(db, nullptr);
  std::string saved = save();
  EXPECT_NE(saved.find("\"name\": \"caf\xc3\xa9\""), std::string::npos) << saved;
  // Escapes come back as plain UTF-8. The pair D83D DE00 joins to 0x10000 + (0x3D << 10) + 0x200 =
  // 0x1F600, written as the four bytes F0 9F 98 80.
  EXPECT_NE(saved.find("\"name\": \"\xe2\x82\xac\xf0\x9f\x98\x80\""), std::string::npos) << saved;
}

// The look for a lone low surrogate is skipped for text that is all ASCII, which
// is told a word at a time: the escape is found at every place of texts of every
// length, as a value and as a key.
TEST_F(ReaderSyntax, ALoneLowSurrogateIsFoundAtEveryPlaceOfAText) {
  // The length counts the escape as one character although it takes six bytes, so the texts run
  // from 6 to 25 bytes. With 210 combinations of length and place, each tried as a value and as a
  // key, the escape falls at the start, in the middle and at the end of words, and across the
  // border between two.
  for (size_t length = 1; length <= 20; ++length) {
    for (size_t at = 0; at < length; ++at) {
      std::string text = std::string(at, 'a') + "\\uDC00" + std::string(length - at - 1, 'b');
      for (bool key : {false, true}) {
        // As a key the text is also a field that no layer has. That alone would bring only a
        // warning, so a refusal shows that the escapes of unread keys are checked too.
        std::string drawing = key ? "{\"layers\": [{\"name\": \"L\", \"" + text + "\": 1}]}"
                                  : "{\"layers\": [{\"name\": \"" + text + "\"}]}";
        EXPECT_NE(refusal(drawing).find("a \\u escape of an unpaired surrogate"), std::string::npos)
            << drawing;
      }
    }
  }
}

TEST_F(ReaderSyntax, RefusedTextIsShownEscapedOnItsLine) {
  EXPECT_EQ(refusal("{\"blocks\": [{\"name\": \"*Model_Space\", \"entities\": "
                    "[{\"type\": \"li\\nne\\u0007\\\"\"}]}]}"),
            "bad.json: line 1, column 60: unknown entity type \"li\\u000ane\\u0007\\\"\"");
  // Layer names are compared without regard to case, and the message shows the second spelling,
  // `A` and `B` with the tab between them escaped.
  EXPECT_EQ(refusal("{\"layers\": [{\"name\": \"a\\tb\"}, {\"name\": \"A\\tB\"}]}"),
            "bad.json: line 1, column 40: layer \"A\\u0009B\" is defined twice");
  EXPECT_EQ(refusal("{\"blocks\": [{\"name\": \"*Model_Space\", \"entities\": [{\"type\": \"solid3d\", "
                    "\"edges\": [{\"type\": \"line\", \"st\x7f\": 1}]}]}]}"),
            "bad.json: line 1, column 105: an edge (line) has no field \"st\\u007f\"");
}

TEST_F(ReaderSyntax, NumbersAreReadExactlyAndSavedInTheShortestForm) {
  struct Row {
    const char* text;
    const char* saved;
  };
  // Values too small become zero and keep their sign, while values too large are refused in the
  // syntax test above. 9999999999999999 is odd and lies above 2^53, where doubles are 2 apart;
  // halfway between two of them, it goes to the even one, 10000000000000000, whose shortest text
  // is `1e+16`. One digit fewer, 999999999999999, is held exactly.
  const Row rows[] = {
      {"0", "0"},
      {"-0", "-0"},
      {"-0.0", "-0"},
      {"42", "42"},
      {"-7.0", "-7"},
      {"1e2", "100"},
      {"2.5E-3", "0.0025"},
      {"0.30000000000000004", "0.30000000000000004"},
      {"3.141592653589793", "3.141592653589793"},
      {"2.2250738585072011e-308", "2.225073858507201e-308"},
      {"1.7976931348623157e308", "1.7976931348623157e+308"},
      {"5e-324", "5e-324"},
      {"1e-400", "0"},  // too small to tell from zero
      {"-1e-400", "-0"},
      {"0e308", "0"},
      {"0.000e300", "0"},
      {"0.0001e-320", "0"},
      {"123456789012", "123456789012"},
      {"18446744073709551616", "18446744073709551616"},
      {"-9223372036854775809", "-9223372036854775808"},
      {"0.1000000000000000055511151231257827021181583404541015625", "0.1"},
      // Short texts, read by a quicker way that must give the same doubles.
      {"0.1", "0.1"},
      {"-123.456", "-123.456"},
      {"999999999999999", "999999999999999"},
      {"9999999999999999", "1e+16"},
      {"0.0000000000000000000001", "1e-22"},
      {"0.00000000000000000000001", "1e-23"},
      {"123456.7890123456", "123456.7890123456"},
      {"1.5000000000000000000", "1.5"},
      {"00", nullptr},
  };
  for (const Row& row : rows) {
    std::string text = std::string("{\"blocks\": [{\"name\": \"*Model_Space\", \"entities\": [{\"type\": "
                                   "\"line\", \"start\": [") + row.text + ", 0, 0]}]}]}";
    // JSON allows no leading zero before another digit. The message is not compared, but `refusal`
    // still checks that there is no database and that the error is one line.
    if (!row.saved) {  // no JSON number
      refusal(text);
      continue;
    }
    ASSERT_NE(load(text), nullptr) << row.text;
    std::string saved = save();
    EXPECT_NE(saved.find(std::string("\"start\": [") + row.saved + ", 0, 0]"), std::string::npos)
        << row.text << "\n" << saved;
    // Reading the saved text back shows that the short form lost nothing: if it named a
    // neighbouring double, the second save could differ.
    ASSERT_NE(load(saved), nullptr);
    EXPECT_EQ(save(), saved) << row.text;
  }
}

// Short decimal texts of every shape (digits on both sides of the point, leading
// and trailing zeros, signs) read to the doubles the general conversion gives.
TEST_F(ReaderSyntax, ShortDecimalsReadAsTheGeneralConversionReadsThem) {
  // A fixed seed makes every run try the same 3000 texts, so a failure can be repeated. Taking
  // remainders of the raw output keeps this true across standard libraries, whose distribution
  // classes may give different values.
  std::mt19937_64 random(8);
  std::vector<std::string> texts;
  for (int i = 0; i < 3000; ++i) {
    int digits = 1 + static_cast<int>(random() % 17);
    std::string t = random() % 2 ? "-" : "";
    std::string d;
    for (int k = 0; k < digits; ++k) d.push_back(static_cast<char>('0' + random() % 10));
    // The point may fall before the first digit or after the last, so either side can be empty
    // here. The next steps make the whole part valid, and an empty fraction later leaves out the
    // point.
    size_t point = random() % (d.size() + 1);
    std::string whole = d.substr(0, point), fraction = d.substr(point);
    while (whole.size() > 1 && whole[0] == '0') whole.erase(0, 1);
    // JSON needs exactly one zero, or a number without leading zeros, before the point. From the
    // digits `0425` with the point at 2, `04` becomes `4` and the fraction is `25`; with the point
    // at 0 the whole part becomes `0`.
    if (whole.empty()) whole = "0";
    // Up to 11 extra zeros push the digits further right, so a fraction can reach 28 digits and
    // the value needs a larger power of ten. Three zeros before `25` turn `4.25` into `4.00025`.
    if (random() % 3 == 0) fraction = std::string(random() % 12, '0') + fraction;
    t += whole;
    if (!fraction.empty()) t += "." + fraction;
    texts.push_back(t);
  }
  std::string text = "{\"blocks\": [{\"name\": \"*Model_Space\", \"entities\": [";
  // All the numbers go into one drawing, one line entity each, in the order of `texts`. The
  // comparison below relies on the saved entities keeping that order.
  for (size_t i = 0; i < texts.size(); ++i)
    text += std::string(i ? ", " : "") + "{\"type\": \"line\", \"start\": [" + texts[i] + ", 0, 0]}";
  ASSERT_NE(load(text + "]}]}"), nullptr);
  std::string saved = save();
  size_t at = 0;
  for (const std::string& t : texts) {
    double expected = 0;
    std::from_chars(t.data(), t.data() + t.size(), expected);
    // to_chars writes no terminator, so one is put at the end it returns. The shortest form of a
    // double needs at most 24 characters, which leaves ample room for it.
    char shortest[64];
    *std::to_chars(shortest, shortest + sizeof shortest, expected).ptr = '\0';
    // The search goes on from the previous match, so the n-th start point is compared with the
    // n-th text. The check for npos must end the test, because the substring below would otherwise
    // begin at a meaningless place.
    at = saved.find("\"start\": [", at);
    ASSERT_NE(at, std::string::npos);
    at += 10;
    // Comparing text and not doubles also tells `-0` from `0`, which compare equal as numbers.
    EXPECT_EQ(saved.substr(at, saved.find(',', at) - at), shortest) << t;
  }
}

TEST_F(ReaderSyntax, DuplicateKeysAreRefusedAtEveryLevel) {
  std::string many = "{";
  // The object is left open with a trailing comma, so each use adds its own last key and closes
  // it. Its 200 members take 90 + 990 + 1300 = 2380 characters; with its brace and the 12
  // characters of `{"sysvars": ` before it, the repeated `K17` starts at column 2394.
  for (int i = 0; i < 200; ++i) many += "\"K" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
  struct Row {
    const char* what;
    std::string text;
    const char* error;
  };
  // The place is that of the second key, not of its value. Some repeats carry a value that would
  // be wrong by itself, such as `"type": 1`, and the duplicate must still be the error reported.
  const Row rows[] = {
      {"the drawing", "{\"tilemode\": 1,\n \"tilemode\": 0}", "line 2, column 2: duplicate key \"tilemode\""},
      {"an entry", "{\"layers\": [{\"name\": \"A\", \"name\": \"B\"}]}",
       "line 1, column 27: duplicate key \"name\""},
      {"a block", "{\"blocks\": [{\"name\": \"B\", \"entities\": [], \"entities\": []}]}",
       "line 1, column 43: duplicate key \"entities\""},
      {"an entity before its block's name",
       "{\"blocks\": [{\"entities\": [{\"type\": \"line\"}, {\"type\": \"line\", \"type\": 1}], "
       "\"name\": \"B\"}]}",
       "line 1, column 62: duplicate key \"type\""},
      {"a large object", "{\"sysvars\": " + many + "\"K17\": 0}}", "line 1, column 2394: duplicate key \"K17\""},
      {"the named objects' entries",
       "{\"namedObjects\": {\"entries\": {\"A\": {\"type\": \"xrecord\"}, \"A\": {\"type\": \"xrecord\"}}}}",
       "line 1, column 57: duplicate key \"A\""},
  };
  for (const Row& row : rows)
    EXPECT_EQ(refusal(row.text), std::string("bad.json: ") + row.error) << row.what;
  // A dictionary of many entries inside an entry: each key is checked once.
  std::string large = "{\"namedObjects\": {\"entries\": {\"D\": {\"type\": \"dictionary\", \"entries\": {";
  // Comparing each key with all earlier ones would cost about 200 million comparisons for 20000
  // keys. Nothing here measures time, so such a change would show only as a slow test.
  for (int i = 0; i < 20000; ++i) large += "\"E" + std::to_string(i) + "\": {\"type\": \"xrecord\"}, ";
  EXPECT_EQ(refusal(large + "\"E19999\": {}}}}}}"),
            "bad.json: line 1, column " + std::to_string(large.size() + 1) + ": duplicate key \"E19999\"");
  // The same entries with a fresh last key are accepted, so the refusal above is due to the
  // repeated key and not to the size.
  ASSERT_NE(load(large + "\"F\": {\"type\": \"xrecord\"}}}}}}"), nullptr);
  // The same key in different objects is no duplicate.
  EXPECT_NE(load("{\"layers\": [{\"name\": \"A\"}, {\"name\": \"B\"}], \"sysvars\": " + many + "\"L\": 0}}"),
            nullptr);
}

// A system variable is a 16-bit integer or a text, each saved as it was read
// (CMDDIA held as a text stays a text); anything else is refused at its place.
TEST_F(ReaderSyntax, SystemVariablesAreSixteenBitIntegersOrTexts) {
  ASSERT_NE(load("{\"sysvars\": {\"TOP\": 32767, \"BOTTOM\": -32768, \"CMDDIA\": \"1\", "
                 "\"USERS1\": \"a note\"}}"),
            nullptr);
  std::string saved = save();
  for (const char* member : {"\"TOP\": 32767", "\"BOTTOM\": -32768", "\"CMDDIA\": \"1\"",
                             "\"USERS1\": \"a note\""})
    EXPECT_NE(saved.find(member), std::string::npos) << member << "\n" << saved;
  struct Row {
    std::string value;
    const char* error;
  };
  const Row rows[] = {
      {"32768", "line 1, column 19: system variable \"A\" must be a 16-bit integer or a string"},
      {"-32769", "line 1, column 19: system variable \"A\" must be a 16-bit integer or a string"},
      {"1.5", "line 1, column 19: system variable \"A\" must be a 16-bit integer or a string"},
      {"\"a\\u0000b\"",
       "line 1, column 19: system variable \"a\\u0000b\" holds U+0000, which no text of a drawing "
       "may hold"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(refusal("{\"sysvars\": {\"A\": " + row.value + "}}"), std::string("bad.json: ") + row.error)
        << row.value;
}

TEST_F(ReaderSyntax, DeepNestingIsRefusedBeforeTheStackRunsOut) {
  // Deep enough that a parser recursing once a level, unbounded, would overflow
  // its stack: the refusal at 1000 levels comes first.
  for (const char* prefix : {"{\"assembly\": ", "{\"unknown\": ", "{\"sysvars\": {\"A\": "}) {
    std::string deep = prefix + std::string(100000, '[');
    std::string error = refusal(deep);
    EXPECT_NE(error.find("nesting deeper than 1000 levels"), std::string::npos) << prefix << error;
  }
  // The limit itself: the drawing's object and 999 lists inside it are read, one
  // list more is refused.
  for (int lists : {999, 1000}) {
    std::string text = "{\"unknown\": " + std::string(lists, '[') + std::string(lists, ']') + "}";
    std::string error;
    AcDbDatabase* read = hostdb::readDrawingText(text, "deep.json", &error);
    EXPECT_EQ(read != nullptr, lists == 999) << lists << " " << error;
    delete read;
  }
  std::string fine = "{\"assembly\": {\"name\": \"A\", \"x\": " + std::string(900, '[') +
                     std::string(900, ']') + "}}";
  ASSERT_NE(load(fine), nullptr);
  std::string saved = save();
  ASSERT_NE(load(saved), nullptr);
  EXPECT_EQ(save(), saved);
}

TEST_F(ReaderSyntax, KeysInAnyOrderMeanTheSameDrawing) {
  // Entities name a layer, a linetype and a block that the file defines after them.
  const char* late = R"({
  "blocks": [
    { "entities": [
        { "type": "blockReference", "block": "DOOR", "layer": "WALLS", "linetype": "DASHED" },
        { "type": "line", "end": [1, 0, 0] } ],
      "name": "*Model_Space", "origin": [0, 0, 0] },
    { "name": "DOOR", "entities": [ { "type": "circle", "radius": 1 } ] }
  ],
  "namedObjects": { "entries": { "X": { "type": "xrecord" } } },
  "linetypes": [ { "name": "DASHED" } ],
  "layers": [ { "name": "WALLS" } ],
  "sysvars": { "USERS1": "a" },
  "tilemode": 0
})";
  const char* early = R"({
  "tilemode": 0,
  "sysvars": { "USERS1": "a" },
  "layers": [ { "name": "WALLS" } ],
  "linetypes": [ { "name": "DASHED" } ],
  "blocks": [
    { "name": "*Model_Space", "origin": [0, 0, 0], "entities": [
        { "type": "blockReference", "block": "DOOR", "layer": "WALLS", "linetype": "DASHED" },
        { "type": "line", "end": [1, 0, 0] } ] },
    { "name": "DOOR", "entities": [ { "type": "circle", "radius": 1 } ] }
  ],
  "namedObjects": { "entries": { "X": { "type": "xrecord" } } }
})";
  ASSERT_NE(load(late), nullptr);
  std::string fromLate = save();
  ASSERT_NE(load(early), nullptr);
  // Equal text covers everything that `save` writes, including the order of its lists, so
  // resolving names late must not change the order of the objects.
  EXPECT_EQ(save(), fromLate);
  EXPECT_NE(fromLate.find("\"block\": \"DOOR\""), std::string::npos) << fromLate;
  // The color 256 is written although neither text gives one, so a value left out and its default
  // save alike.
  EXPECT_NE(fromLate.find("\"layer\": \"WALLS\",\n          \"color\": 256,\n          "
                          "\"linetype\": \"DASHED\",\n          \"block\": \"DOOR\""),
            std::string::npos)
      << fromLate;
  // A name used early that the file never defines is refused where it was used.
  EXPECT_EQ(refusal("{\"blocks\": [{\"name\": \"*Model_Space\", \"entities\": [\n"
                    "  {\"type\": \"blockReference\", \"block\": \"NOPE\"}]}],\n \"layers\": []}"),
            "bad.json: line 2, column 39: block \"NOPE\" does not exist");
  // What identifies a block or the named objects must come before their lists.
  EXPECT_EQ(refusal("{\"blocks\": [{\"name\": \"B\", \"entities\": [], \"handle\": \"2A\"}]}"),
            "bad.json: line 1, column 53: \"handle\" must come before \"entities\"");
  // A block's name may follow its entities, as the first drawing shows, but its handle may not,
  // and an empty list is enough to make it too late. The column is that of the handle's value.
  EXPECT_EQ(refusal("{\"namedObjects\": {\"entries\": {}, \"handle\": \"2A\"}}"),
            "bad.json: line 1, column 44: \"handle\" must come before \"entries\"");
}

// An entity keeps the layer and linetype it names: the defaults put in at the end
// of the read go only where the file names none, whether layer "0" could be found
// when the entity was read or not (here it is erased).
TEST_F(ReaderSyntax, TheDefaultsGoOnlyWhereTheFileNamesNoRecord) {
  ASSERT_NE(load(R"({"layers": [{"name": "0", "erased": true}, {"name": "WALLS"}],
    "linetypes": [{"name": "ByLayer", "erased": true}, {"name": "DASHED"}],
    "blocks": [{"name": "*Model_Space", "entities": [
      {"type": "line", "handle": "2A", "layer": "WALLS", "linetype": "DASHED"},
      {"type": "line", "handle": "2B"}]}]})"),
            nullptr);
  std::string saved = save();
  EXPECT_NE(saved.find("\"handle\": \"2A\",\n          \"layer\": \"WALLS\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("\"linetype\": \"DASHED\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("\"handle\": \"2B\",\n          \"layer\": \"0\""), std::string::npos) << saved;
}

TEST_F(ReaderSyntax, AFieldNothingReadsIsAWarningOrWithStrictFieldsARefusal) {
  const std::string text =
      "{\"colour\": 1,\n"
      " \"layers\": [{\"name\": \"A\", \"lockd\": true}],\n"
      " \"blocks\": [{\"name\": \"*Model_Space\", \"entities\": [\n"
      "   {\"type\": \"line\", \"width\": 2},\n"
      "   {\"type\": \"circle\", \"radius\": 1, \"extensionDictionary\": {\"sorted\": 1}},\n"
      "   {\"type\": \"proxyEntity\", \"appData\": [1], \"graphics\": [{\"type\": \"line\", \"wide\": 1}]}]}],\n"
      " \"namedObjects\": {\"entries\": {\"P\": {\"type\": \"proxyObject\", \"mine\": {\"k\": 1}},\n"
      "                                \"X\": {\"type\": \"xrecord\", \"extra\": null}}}}";
  std::vector<std::string> warnings;
  hostdb::ReadOptions options;
  options.warn = [&](const std::string& line) { warnings.push_back(line); };
  std::string error;
  AcDbDatabase* db = hostdb::readDrawingText(text, "d.json", options, &error);
  ASSERT_NE(db, nullptr) << error;
  delete db;
  // A proxy's own members are its application's data, not unknown fields.
  EXPECT_EQ(warnings, (std::vector<std::string>{
                          "d.json: line 1, column 12: unknown field \"colour\"",
                          "d.json: line 2, column 36: unknown field \"lockd\"",
                          "d.json: line 4, column 30: unknown field \"width\"",
                          "d.json: line 5, column 70: unknown field \"sorted\"",
                          "d.json: line 6, column 82: unknown field \"wide\"",
                          "d.json: line 8, column 67: unknown field \"extra\"",
                      }));
  options.strictFields = true;
  EXPECT_EQ(refusal(text, options), "bad.json: line 1, column 12: unknown field \"colour\"");
  EXPECT_EQ(refusal("{\"layers\": [{\"name\": \"A\", \"lockd\": true}]}", options),
            "bad.json: line 1, column 36: unknown field \"lockd\"");
}

TEST_F(ReaderSyntax, AnObjectOfAHostClassIsRefused) {
  // These names belong to classes of the database itself. The refusal is placed at the value of
  // `class`, column 64, since `object` is a valid type and only the class is wrong.
  for (const char* cls : {"AcDbBlockTableRecord", "AcDbLayerTableRecord", "AcDbDictionary"}) {
    std::string text = std::string("{\"namedObjects\": {\"entries\": {\"K\": {\"type\": \"object\", \"class\": \"") +
                       cls + "\"}}}}";
    EXPECT_EQ(refusal(text), std::string("bad.json: line 1, column 64: class \"") + cls +
                                 "\" is the host's own; an \"object\" is of a module's class");
  }
  // A class that no loaded module registers is kept as a proxy of it.
  ASSERT_NE(load("{\"namedObjects\": {\"entries\": {\"K\": {\"type\": \"object\", \"class\": \"TzAbsent\", "
                 "\"application\": \"APP\", \"fields\": [1]}}}}"),
            nullptr);
  EXPECT_NE(save().find("\"class\": \"TzAbsent\""), std::string::npos);
}

TEST_F(ReaderSyntax, TheLargestHandleIsNeverHandedOutTwice) {
  // Adding one to the largest 64-bit handle wraps to 0, so new handles cannot simply follow the
  // highest in use. The handles 1 and 3 are taken as well, in the way of a count that starts again
  // from the bottom.
  AcDbDatabase* db = load(R"({"layers": [{"name": "A", "handle": "FFFFFFFFFFFFFFFF"}, {"name": "B", "handle": "1"}],
    "blocks": [{"name": "*Model_Space", "entities": [{"type": "line", "handle": "3"}]}]})");
  ASSERT_NE(db, nullptr);
  std::string first = save();
  AcDbDatabase* again = hostdb::readDrawingText(first, "again.json", nullptr);
  ASSERT_NE(again, nullptr) << first;
  // Every handle of the saved drawing is its own.
  std::vector<std::string> handles;
  // The pattern is 11 characters long, so the handle starts 11 after the match and runs to the
  // next quote.
  for (size_t at = 0; (at = first.find("\"handle\": \"", at)) != std::string::npos; at += 11)
    handles.push_back(first.substr(at + 11, first.find('"', at + 11) - at - 11));
  std::vector<std::string> sorted = handles;
  // Sorting brings equal handles side by side, which is the only place where adjacent_find looks.
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << first;
  // And the drawing takes new objects after it.
  AcDbBlockTable* table = nullptr;
  ASSERT_EQ(again->getBlockTable(table, AcDb::kForRead), Acad::eOk);
  AcDbBlockTableRecord* model = nullptr;
  ASSERT_EQ(table->getAt("*Model_Space", model, AcDb::kForWrite), Acad::eOk);
  table->close();
  AcDbObjectId id;
  AcDbLine* line = new AcDbLine;
  // After this call the database owns the line, so it is closed and not deleted. The table, the
  // line and the block record are each closed before the drawing is written.
  ASSERT_EQ(model->appendAcDbEntity(id, line), Acad::eOk);
  line->close();
  model->close();
  std::string text, error;
  ASSERT_TRUE(hostdb::writeDrawingText(again, &text, &error)) << error;
  delete again;
  // The reader refuses a handle that is used twice, so this last read also checks the handle given
  // to the new line.
  AcDbDatabase* third = hostdb::readDrawingText(text, "third.json", &error);
  EXPECT_NE(third, nullptr) << error;
  delete third;
}

}  // namespace
