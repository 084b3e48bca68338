// How script lines and keyword answers are read.
#include <gtest/gtest.h>

#include "acad/keyword_match.h"
#include "acad/script_input.h"

namespace {

// Checks three steps in reading typed text: cutting a semicolon comment and trailing blanks from a
// raw line, handing out entries one after another with pushed text first, and picking a keyword
// from an abbreviated answer. stripComment tells whether a line is an entry at all, and
// ScriptInput::next reads on past lines that are not. RecordingInput replaces the source of the
// lines and logs what next asks of it. An empty line is an entry, the Return key, while a
// comment-only line answers nothing.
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
    // The text is compared for entries only; what it holds after a comment-only line is left open.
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

// An input of its own lines that records what each read was asked, as the
// terminal's input is: a comment-only line is read again for the same question.
class RecordingInput : public hostacad::ScriptInput {
 public:
  explicit RecordingInput(std::vector<std::string> lines) : mLines(std::move(lines)) {}
  struct Read {
    bool command;
    bool again;
    bool keywords;
  };
  std::vector<Read> reads;

 protected:
  bool readLine(std::string* raw, const hostacad::Question& question, bool again) override {
    // Logged before the end is checked, so the read that finds no more lines is recorded as well.
    reads.push_back({question.command, again, question.keywords != nullptr});
    if (mNext >= mLines.size()) return false;
    *raw = mLines[mNext++];
    return true;
  }

 private:
  std::vector<std::string> mLines;
  size_t mNext = 0;
};

TEST(ScriptInput, CommentOnlyLinesAreReadAgainForTheSameQuestionAndPushedTextIsNoRead) {
  RecordingInput input({"; a note", "  ; another", "CMD", "answer"});
  hostacad::Question command;
  command.command = true;
  std::string line;
  ASSERT_TRUE(input.next(&line, command));
  EXPECT_EQ(line, "CMD");
  input.pushFront("rest");
  const std::vector<std::string> keywords = {"Yes", "No"};
  hostacad::Question prompt;
  prompt.keywords = &keywords;
  ASSERT_TRUE(input.next(&line, prompt));  // the pushed text: nothing is read
  EXPECT_EQ(line, "rest");
  ASSERT_TRUE(input.next(&line, prompt));
  EXPECT_EQ(line, "answer");
  EXPECT_FALSE(input.next(&line, command));
  // The two comments and CMD take three reads, "answer" a fourth and the failing call a fifth; the
  // pushed "rest" adds none.
  ASSERT_EQ(input.reads.size(), 5u);
  EXPECT_TRUE(input.reads[0].command && !input.reads[0].again);
  EXPECT_TRUE(input.reads[1].command && input.reads[1].again);
  EXPECT_TRUE(input.reads[2].command && input.reads[2].again);
  EXPECT_TRUE(!input.reads[3].command && !input.reads[3].again && input.reads[3].keywords);
  EXPECT_TRUE(input.reads[4].command && !input.reads[4].again);
  EXPECT_EQ(input.lineNumber(), 4);
  EXPECT_FALSE(input.takeTypedEcho());  // a script types nothing on a screen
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
  // "ASSE" leads only Assembly and "assi" only Assign, but "As" and "Ass" lead both and give -1.
  // "Selects" runs past its keyword, and an empty answer picks nothing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    EXPECT_EQ(hostacad::matchKeyword(words, c.answer), c.picked);
  }
  // A keyword that begins another is chosen when typed whole.
  std::vector<std::string> nested = hostacad::splitKeywords("Set Settings");
  // "set" leads both words, yet the whole match wins over the ambiguity; "sett" can only be
  // Settings.
  EXPECT_EQ(hostacad::matchKeyword(nested, "set"), 0);
  EXPECT_EQ(hostacad::matchKeyword(nested, "sett"), 1);
  EXPECT_TRUE(hostacad::splitKeywords(nullptr).empty());
}

}  // namespace
