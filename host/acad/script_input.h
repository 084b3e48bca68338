// The command-line input of a session: the lines of a script, read as they are
// needed. Text after ";" is a comment; a line that holds only a comment is no
// entry at all. Stand-in only.
#pragma once
#include <istream>
#include <memory>
#include <string>

namespace hostacad {

class ScriptInput {
 public:
  // Reads from a stream that the caller keeps alive.
  explicit ScriptInput(std::istream& in);
  // Reads from a text (unit tests).
  explicit ScriptInput(const std::string& text);

  // The next entry, without its comment, line end and trailing blanks; false at
  // the end of the script.
  bool next(std::string* line);
  // Puts an entry back in front of the rest (the text after a command's name).
  void pushFront(const std::string& line);
  // The script's line number of the entry last read (1-based).
  int lineNumber() const { return mLineNumber; }

 private:
  std::unique_ptr<std::istream> mOwned;
  std::istream* mIn;
  bool mHasPending = false;
  std::string mPending;
  int mLineNumber = 0;
};

// The text a user typed on a line: without the comment and the blanks that end it.
// A comment-only line gives false.
bool stripComment(const std::string& raw, std::string* text);

}  // namespace hostacad
