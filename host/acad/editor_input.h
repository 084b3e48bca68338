// Where the editor's prompts take their answers from: the session's script.
// Stand-in only.
#pragma once
#include <string>

namespace hostacad {

class ScriptInput;

// The input of the prompts; null: every prompt is cancelled.
void setEditorInput(ScriptInput* input);
ScriptInput* editorInput();

// Prints the prompt (when given) and reads the answer. A line "^C" or the end of
// the script cancels: "*Cancel*" is echoed and the result is false. Otherwise the
// caller echoes the answer as it uses it.
bool readAnswer(const char* prompt, std::string* answer);

// Prints text on the command line.
void echo(const std::string& text);

}  // namespace hostacad
