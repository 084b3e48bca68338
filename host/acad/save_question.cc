/*
 * Runs the commands of a terminal session and, when they stop with unsaved changes, asks whether
 * and where to save them. runTerminalSession loops over running and asking; the Outcome of
 * askToSave decides whether it returns or runs commands again. An input that ends at a question
 * goes to keepChanges, which saves under a free name instead of taking the end for an answer. What
 * happened is gathered in one Leaving, which the caller gets back.
 */
#include "acad/save_question.h"

#include <sys/stat.h>

#include <vector>

#include "acad/host_session.h"
#include "acad/keyword_match.h"
#include "acad/terminal_input.h"

namespace hostacad {
namespace {

// Left ends the session with Leaving filled in. The other two go back to the commands, but
// EndedUnkept does so only if a line was read since the last such end.
enum class Outcome { Left, BackToCommand, EndedUnkept };

// lstat does not follow links, so a link that points to nothing still counts as a taken name.
bool exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

std::string trimmed(const std::string& text) {
  size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) return std::string();
  size_t end = text.find_last_not_of(" \t");
  return text.substr(start, end - start + 1);
}

// Gaps are filled: with drawing1.json and drawing3.json present, the name is drawing2.json.
std::string newDrawingName() {
  for (int n = 1;; ++n) {
    std::string name = "drawing" + std::to_string(n) + ".json";
    if (!exists(name)) return name;
  }
}

// The input ended at a question: the changes go to a file of their own.
Outcome keepChanges(HostSession& session, TerminalInput& input, const std::string& file,
                    Leaving* leaving) {
  // Built from the default file, even when the user had typed another name that could not be
  // saved.
  const std::string kept = unsavedFileName(file);
  std::string error;
  if (session.saveTo(kept, &error)) {
    leaving->savedTo = kept;
    leaving->keptAfterEnd = true;
    return Outcome::Left;
  }
  leaving->lostReason = error;  // it names the file
  input.tell("Cannot keep the changes: " + error + ".");
  return Outcome::EndedUnkept;
}

Outcome askToSave(HostSession& session, TerminalInput& input, const std::string& file,
                  Leaving* leaving) {
  static const std::vector<std::string> kYesNo = {"Yes", "No"};
  Question yesNo;
  yesNo.keywords = &kYesNo;
  for (;;) {
    std::string answer;
    TerminalInput::Reply reply = input.ask("Save changes? [Yes/No] <Yes>: ", yesNo, &answer);
    if (reply == TerminalInput::Reply::Cancelled) return Outcome::BackToCommand;
    if (reply == TerminalInput::Reply::Ended) return keepChanges(session, input, file, leaving);
    answer = trimmed(answer);
    // Index 0 is Yes, so a blank answer takes the default shown in the prompt. A result other than
    // 0 or 1 asks again.
    int picked = answer.empty() ? 0 : matchKeyword(kYesNo, answer);
    if (picked == 0) break;
    if (picked == 1) {
      leaving->discarded = true;
      return Outcome::Left;
    }
    input.tell("Invalid option keyword.");
  }
  Question fileName;
  fileName.fileName = true;
  for (;;) {
    std::string name;
    TerminalInput::Reply reply = input.ask("Save drawing as <" + file + ">: ", fileName, &name);
    if (reply == TerminalInput::Reply::Cancelled) return Outcome::BackToCommand;
    if (reply == TerminalInput::Reply::Ended) return keepChanges(session, input, file, leaving);
    name = trimmed(name);
    // A blank answer accepts the name shown in the prompt. A failed save comes back to this
    // question, not to the Yes/No one.
    if (name.empty()) name = file;
    std::string error;
    if (session.saveTo(name, &error)) {
      input.tell("Saved " + name + ".");
      leaving->savedTo = name;
      return Outcome::Left;
    }
    input.tell("Cannot save the drawing: " + error + ".");
  }
}

}  // namespace

// "plans/a.json" gives "plans/a-unsaved.json", then "plans/a-unsaved-2.json". In "v1.2/plan" the
// dot belongs to the folder, so the name has no extension and becomes "v1.2/plan-unsaved".
std::string unsavedFileName(const std::string& file) {
  size_t slash = file.rfind('/');
  size_t dot = file.rfind('.');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  // A leading dot starts the name, not its extension.
  if (dot == std::string::npos || dot <= nameStart) dot = file.size();
  const std::string stem = file.substr(0, dot), extension = file.substr(dot);
  for (int n = 1;; ++n) {
    std::string name = stem + "-unsaved" + (n > 1 ? "-" + std::to_string(n) : "") + extension;
    if (!exists(name)) return name;
  }
}

Leaving runTerminalSession(HostSession& session, TerminalInput& input,
                           const std::string& drawingFile) {
  Leaving leaving;
  // -1 equals no line count, so the first failure to keep the changes goes back to the commands.
  int endedAtLine = -1;  // the input's line count when it last ended with nothing kept
  for (;;) {
    session.runScript(input);
    leaving.lostReason.clear();  // what an earlier question could not keep
    if (!session.hasUnsavedChanges()) return leaving;
    // Worked out anew each round, since a command run in between may have taken the free name.
    const std::string file = drawingFile.empty() ? newDrawingName() : drawingFile;
    switch (askToSave(session, input, file, &leaving)) {
      case Outcome::Left: return leaving;
      case Outcome::BackToCommand: break;
      case Outcome::EndedUnkept:
        // Nothing typed since the input last ended so: it will not come back.
        if (input.lineNumber() == endedAtLine) return leaving;
        endedAtLine = input.lineNumber();
        break;
    }
  }
}

}  // namespace hostacad
