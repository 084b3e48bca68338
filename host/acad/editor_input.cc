/*
 * Keeps one current input for all prompts and reads their answers from it. readAnswer() prints,
 * flushes and waits; its caller then passes the used answer to echoAnswer().
 */
#include "acad/editor_input.h"

#include "acad/script_input.h"
#include "acrx15/console.h"

namespace hostacad {
namespace {
// Not owned: whoever sets an input must reset it before that input goes away.
ScriptInput* g_input = nullptr;
}

void setEditorInput(ScriptInput* input) { g_input = input; }
ScriptInput* editorInput() { return g_input; }

void echo(const std::string& text) { hostconsole::write(text); }

void echoAnswer(const std::string& text) {
  if (g_input && g_input->takeTypedEcho())
    hostconsole::writeTranscript(text);
  else
    echo(text);
}

bool readAnswer(const char* prompt, std::string* answer,
                const std::vector<std::string>* keywords) {
  if (prompt) hostconsole::write(prompt);
  // Shown before the wait: what a crash would lose is never already on screen.
  hostconsole::flush();
  answer->clear();
  Question question;
  question.keywords = keywords;
  if (!g_input || !g_input->next(answer, question) || *answer == "^C") {
    answer->clear();
    // The result is ignored, as "*Cancel*" is printed whether or not the line was typed.
    if (g_input) g_input->takeTypedEcho();
    echo("*Cancel*");
    return false;
  }
  return true;
}

}  // namespace hostacad
