// The command-line input of a session at a terminal: each entry typed on a line
// editor (libedit: editing, history, Tab completion of command names, of the
// prompt's keywords and of file names: file_completion.h), each prompt shown
// before it waits. Ctrl-C cancels the prompt ("^C"); Ctrl-D ends the input at the
// Command prompt and cancels any other prompt. The history is kept between
// sessions (history_file.h). The transcript is the one a script of the same lines
// gives: the screen shows it as it goes, without repeating what the user typed.
// Stand-in only.
#pragma once
#include <cstdio>
#include <memory>
#include <string>

#include "acad/script_input.h"
#include "acrx15/console.h"

namespace hostacad {

class TerminalInput : public ScriptInput, private hostconsole::Display {
 public:
  // in: the terminal, read by the line editor. screen: where the session is
  // shown. The input becomes the console's display until it is destroyed;
  // transcriptToStdout false when screen is standard output itself.
  TerminalInput(FILE* in, FILE* screen, bool transcriptToStdout);
  ~TerminalInput() override;

  bool takeTypedEcho() override;

  // A question of the terminal's own (the save question on leaving): shown on the
  // screen and never in the transcript, its answer kept out of the history. Ctrl-C
  // cancels it ("*Cancel*" after it on the screen); Ctrl-D ends it.
  enum class Reply { Answered, Cancelled, Ended };
  Reply ask(const std::string& prompt, const Question& question, std::string* answer);
  // A line of the screen alone, on a line of its own.
  void tell(const std::string& line);

  // The line editor and its history (the key functions reach the input through it).
  struct Editor;

 protected:
  bool readLine(std::string* raw, const Question& question, bool again) override;

 private:
  friend struct Editor;

  void show(const char* text, size_t length) override;
  void flush() override;
  bool atLineStart() const override;
  void breakLine() override;
  // Tab: completes the word before the cursor; the line editor's key function.
  unsigned char completeWord();
  // Writes the history file (history_file.h); a warning when it cannot.
  void saveHistory();
  // The line typed on the line editor, without its line end.
  Reply editLine(std::string* line);
  // Whatever the screen holds of the session is out; the cursor starts a line.
  void startLine();
  // After Ctrl-C or Ctrl-D at a prompt: the typed text goes from the screen.
  void clearTypedText(const Question& question);

  FILE* mScreen;
  std::unique_ptr<Editor> mEditor;
  std::string mLine;         // the screen's current line: what is not yet written
  std::string mLineWritten;  // and what of it is
  std::string mPrompt;       // the prompt the line editor shows
  Question mQuestion;        // what the entry being typed answers
  bool mFreshLine = false;   // the cursor is at the start of a new, empty line
  bool mTyped = false;       // the entry last handed out was typed and is on screen
};

}  // namespace hostacad
