// Where the editor's prompts take their answers from: the session's script, or
// the user at a terminal. Stand-in only.
#pragma once
#include <string>
#include <vector>

namespace hostacad {

class ScriptInput;

// The input of the prompts; null: every prompt is cancelled.
void setEditorInput(ScriptInput* input);
ScriptInput* editorInput();

// Prints the prompt (when given) and reads the answer. A line "^C" or the end of
// the script cancels: "*Cancel*" is echoed and the result is false. Otherwise the
// caller echoes the answer as it uses it (echoAnswer). keywords: those the prompt
// takes, offered for completion at a terminal.
bool readAnswer(const char* prompt, std::string* answer,
                const std::vector<std::string>* keywords = nullptr);

// Prints text on the command line.
void echo(const std::string& text);
// Prints an answer as used, right after it was read: on the transcript only when
// the user typed it at the terminal (the screen shows it already).
void echoAnswer(const std::string& text);

}  // namespace hostacad
