// The command-line input of a session: the lines of a script, read as they are
// needed. Text after ";" is a comment; a line that holds only a comment is no
// entry at all. Stand-in only.
#pragma once
#include <istream>
#include <memory>
#include <string>
#include <vector>

namespace hostacad {

// What an entry answers: the Command prompt or a command's prompt, and the
// keywords that prompt takes or whether it takes a file's name (for completion at
// a terminal).
struct Question {
  bool command = false;
  const std::vector<std::string>* keywords = nullptr;
  bool fileName = false;
  // A prompt that the transcript writes only with its answer, shown at a
  // terminal before it waits (the Command prompt).
  const char* waitPrompt = nullptr;
};

class ScriptInput {
 public:
  // Reads from a stream that the caller keeps alive.
  explicit ScriptInput(std::istream& in);
  // Reads from a text (unit tests).
  explicit ScriptInput(const std::string& text);
  virtual ~ScriptInput();
  ScriptInput(const ScriptInput&) = delete;
  ScriptInput& operator=(const ScriptInput&) = delete;

  // The next entry, without its comment, line end and trailing blanks; false at
  // the end of the script.
  bool next(std::string* line, const Question& question = Question());
  // Puts an entry back in front of the rest (the text after a command's name).
  void pushFront(const std::string& line);
  // The script's line number of the entry last read (1-based).
  int lineNumber() const { return mLineNumber; }

  // True once after an entry that the user typed at a terminal: it is on the
  // screen already, so its echo goes to the transcript only.
  virtual bool takeTypedEcho() { return false; }

 protected:
  ScriptInput();
  // One raw line; again is true when the line before, for the same question,
  // held only a comment. False at the end of the input.
  virtual bool readLine(std::string* raw, const Question& question, bool again);

 private:
  std::unique_ptr<std::istream> mOwned;
  std::istream* mIn = nullptr;
  bool mHasPending = false;
  std::string mPending;
  int mLineNumber = 0;
};

// The text a user typed on a line: without the comment and the blanks that end it.
// A comment-only line gives false.
bool stripComment(const std::string& raw, std::string* text);

}  // namespace hostacad
