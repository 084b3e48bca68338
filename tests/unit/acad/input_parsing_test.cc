// How script lines and keyword answers are read.
#include <gtest/gtest.h>

#include "acad/keyword_match.h"
#include "acad/script_input.h"

namespace {

TEST(StripComment, CommentsAndTrailingBlanksGo) {
  struct Case {
    const char* raw;
    bool entry;
    const char* text;
  } cases[] = {
      {"CLEAN", true, "CLEAN"},
      {"CLEAN ; all of them", true, "CLEAN"},
      {"CLEAN;x", true, "CLEAN"},
      {"  ; only a comment", false, ""},
      {";", false, ""},
      {"", true, ""},           // Return alone
      {"   ", true, ""},        // blanks alone are Return too
      {"a b \r", true, "a b"},  // a file with CRLF line ends
      {" lead", true, " lead"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    std::string text;
    EXPECT_EQ(hostacad::stripComment(c.raw, &text), c.entry);
    if (c.entry) EXPECT_EQ(text, c.text);
  }
}

TEST(ScriptInput, SkipsCommentLinesCountsLinesAndTakesPushedText) {
  hostacad::ScriptInput input("A\n; note\n\nB ; x\n");
  std::string line;
  ASSERT_TRUE(input.next(&line));
  EXPECT_EQ(line, "A");
  ASSERT_TRUE(input.next(&line));
  EXPECT_EQ(line, "");
  EXPECT_EQ(input.lineNumber(), 3);
  input.pushFront("pushed");
  ASSERT_TRUE(input.next(&line));
  EXPECT_EQ(line, "pushed");
  ASSERT_TRUE(input.next(&line));
  EXPECT_EQ(line, "B");
  EXPECT_FALSE(input.next(&line));
}

TEST(MatchKeyword, UniqueLeadingPartInAnyCase) {
  std::vector<std::string> words = hostacad::splitKeywords("  Assembly Assign   Select Exit ");
  ASSERT_EQ(words, (std::vector<std::string>{"Assembly", "Assign", "Select", "Exit"}));
  struct Case {
    const char* answer;
    int picked;
  } cases[] = {
      {"Assembly", 0}, {"assembly", 0}, {"ASSE", 0}, {"assi", 1}, {"s", 2},
      {"e", 3},        {"As", -1},      {"Ass", -1}, {"x", -1},   {"Selects", -1},
      {"", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    EXPECT_EQ(hostacad::matchKeyword(words, c.answer), c.picked);
  }
  // A keyword that begins another is chosen when typed whole.
  std::vector<std::string> nested = hostacad::splitKeywords("Set Settings");
  EXPECT_EQ(hostacad::matchKeyword(nested, "set"), 0);
  EXPECT_EQ(hostacad::matchKeyword(nested, "sett"), 1);
  EXPECT_TRUE(hostacad::splitKeywords(nullptr).empty());
}

}  // namespace
