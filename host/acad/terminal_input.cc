#include "acad/terminal_input.h"

#include <histedit.h>
#include <signal.h>

#include <cerrno>
#include <cstring>

#include "acad/completion.h"
#include "acad/history_file.h"

namespace hostacad {
namespace {

constexpr int kHistorySize = 1000;

volatile sig_atomic_t g_interrupted = 0;

void onInterrupt(int) { g_interrupted = 1; }

const char* promptOf(EditLine* el);
unsigned char completeKey(EditLine* el, int);
unsigned char cancelKey(EditLine* el, int);

TerminalInput* inputOf(EditLine* el) {
  void* data = nullptr;
  el_get(el, EL_CLIENTDATA, &data);
  return static_cast<TerminalInput*>(data);
}

}  // namespace

struct TerminalInput::Editor {
  EditLine* el = nullptr;
  History* history = nullptr;
  HistEvent event;
  struct sigaction previous;
  bool cancelled = false;  // Ctrl-C read as a key (when the terminal sends no signal)
  std::string file;        // the history file; empty: none kept

  static const char* prompt(TerminalInput* input) { return input->mPrompt.c_str(); }
  static unsigned char complete(TerminalInput* input) { return input->completeWord(); }
  static void cancel(TerminalInput* input) { input->mEditor->cancelled = true; }
};

namespace {

const char* promptOf(EditLine* el) { return TerminalInput::Editor::prompt(inputOf(el)); }

unsigned char completeKey(EditLine* el, int) {
  return TerminalInput::Editor::complete(inputOf(el));
}

unsigned char cancelKey(EditLine* el, int) {
  TerminalInput::Editor::cancel(inputOf(el));
  return CC_EOF;
}

}  // namespace

TerminalInput::TerminalInput(FILE* in, FILE* screen, bool transcriptToStdout)
    : mScreen(screen), mEditor(new Editor) {
  Editor& e = *mEditor;
  // Ctrl-C interrupts the wait for a line; it does not end the program.
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = onInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &e.previous);

  e.history = history_init();
  history(e.history, &e.event, H_SETSIZE, kHistorySize);
  history(e.history, &e.event, H_SETUNIQUE, 1);
  // The lines of earlier sessions; a missing or unreadable file gives none.
  e.file = historyFilePath();
  if (!e.file.empty()) history(e.history, &e.event, H_LOAD, e.file.c_str());
  e.el = el_init("cadhost", in, screen, stderr);
  el_set(e.el, EL_CLIENTDATA, static_cast<void*>(this));
  el_set(e.el, EL_EDITOR, "emacs");
  el_set(e.el, EL_PROMPT, promptOf);
  el_set(e.el, EL_HIST, history, e.history);
  el_set(e.el, EL_ADDFN, "cadhost-complete", "Complete a command name or keyword", completeKey);
  el_set(e.el, EL_BIND, "^I", "cadhost-complete", nullptr);
  el_set(e.el, EL_ADDFN, "cadhost-cancel", "Cancel the prompt", cancelKey);
  el_set(e.el, EL_BIND, "^C", "cadhost-cancel", nullptr);
  hostconsole::setDisplay(this, transcriptToStdout);
}

TerminalInput::~TerminalInput() {
  hostconsole::setDisplay(nullptr, true);
  flush();
  el_end(mEditor->el);
  saveHistory();
  history_end(mEditor->history);
  sigaction(SIGINT, &mEditor->previous, nullptr);
}

void TerminalInput::saveHistory() {
  Editor& e = *mEditor;
  if (e.file.empty()) return;
  std::string reason;
  if (makeHistoryFolder(e.file, &reason)) {
    errno = 0;
    if (history(e.history, &e.event, H_SAVE, e.file.c_str()) >= 0) return;
    reason = errno ? std::strerror(errno) : "it could not be written";
  }
  hostconsole::beginErrorLine();
  std::fprintf(stderr, "cadhost: warning: %s: the history is not kept (%s)\n", e.file.c_str(),
               reason.c_str());
  std::fflush(stderr);
}

bool TerminalInput::takeTypedEcho() {
  bool typed = mTyped;
  mTyped = false;
  return typed;
}

void TerminalInput::show(const char* text, size_t length) {
  if (length == 0) return;
  // The user's Return has begun the new line that the text would begin.
  if (mFreshLine && text[0] == '\n') {
    ++text;
    --length;
  }
  mFreshLine = false;
  mLine.append(text, length);
  size_t end = mLine.rfind('\n');
  if (end == std::string::npos) return;
  std::fwrite(mLine.data(), 1, end + 1, mScreen);
  mLine.erase(0, end + 1);
  mLineWritten.clear();
}

void TerminalInput::flush() {
  if (!mLine.empty()) {
    std::fwrite(mLine.data(), 1, mLine.size(), mScreen);
    mLineWritten += mLine;
    mLine.clear();
  }
  std::fflush(mScreen);
}

bool TerminalInput::atLineStart() const {
  return mFreshLine || (mLine.empty() && mLineWritten.empty());
}

void TerminalInput::breakLine() {
  flush();
  std::fputs("\n", mScreen);
  std::fflush(mScreen);
  mLineWritten.clear();
  mFreshLine = true;
}

bool TerminalInput::readLine(std::string* raw, const Question& question, bool again) {
  mTyped = false;
  mQuestion = question;
  // The screen's unfinished line is the prompt; after a comment-only line the
  // same prompt is shown again.
  if (!again) {
    if (question.waitPrompt) show(question.waitPrompt, std::strlen(question.waitPrompt));
    mPrompt = mLineWritten + mLine;
    // The line editor shows the prompt from the start of the line, over what of
    // it is on the screen already.
    if (!mLineWritten.empty()) std::fputs("\r", mScreen);
    mLineWritten.clear();
    mLine.clear();
  }
  hostconsole::flush();
  Editor& e = *mEditor;
  e.cancelled = false;
  g_interrupted = 0;
  int count = 0;
  const char* line = el_gets(e.el, &count);
  const bool interrupted = g_interrupted || e.cancelled || (!line && count < 0 && errno == EINTR);
  if (line && count > 0 && !interrupted) {
    raw->assign(line, static_cast<size_t>(count));
    while (!raw->empty() && (raw->back() == '\n' || raw->back() == '\r')) raw->pop_back();
    if (raw->find_first_not_of(" \t") != std::string::npos)
      history(e.history, &e.event, H_ENTER, raw->c_str());
    mTyped = true;
    mFreshLine = true;
    return true;
  }
  if (question.command && !interrupted) {
    // Ctrl-D at the Command prompt: the session ends on a line of its own.
    std::fputs("\n", mScreen);
    mFreshLine = true;
    return false;
  }
  clearTypedText(question);
  *raw = "^C";
  return true;
}

void TerminalInput::clearTypedText(const Question& question) {
  // The Command prompt comes back with its "*Cancel*" in the transcript; any
  // other prompt stays on the screen and takes "*Cancel*" after it.
  std::fputs("\r\x1b[K", mScreen);
  if (question.command) {
    mFreshLine = true;
  } else {
    std::fputs(mPrompt.c_str(), mScreen);
    mLineWritten = mPrompt;
  }
  std::fflush(mScreen);
}

unsigned char TerminalInput::completeWord() {
  const LineInfo* info = el_line(mEditor->el);
  std::string before(info->buffer, info->cursor);
  size_t start = before.find_last_of(" \t");
  std::vector<std::string> candidates;
  if (mQuestion.command) {
    // Only the command's name: what follows it answers the command's prompts.
    if (start != std::string::npos) return CC_REFRESH_BEEP;
    candidates = commandCandidates(before);
  } else if (mQuestion.keywords) {
    candidates = *mQuestion.keywords;
  } else {
    return CC_REFRESH_BEEP;
  }
  std::string word = start == std::string::npos ? before : before.substr(start + 1);
  Completion completion = complete(word, candidates);
  if (completion.matches.empty()) return CC_REFRESH_BEEP;
  if (completion.text != word) {
    el_deletestr(mEditor->el, static_cast<int>(word.size()));
    el_insertstr(mEditor->el, completion.text.c_str());
    return CC_REFRESH;
  }
  if (completion.matches.size() == 1) return CC_REFRESH;
  // Several: list them under the line, which the line editor shows again below.
  std::string list = "\n";
  for (size_t i = 0; i < completion.matches.size(); ++i)
    list += (i ? "  " : "") + completion.matches[i];
  std::fputs(list.c_str(), mScreen);
  return CC_REDISPLAY;
}

}  // namespace hostacad
