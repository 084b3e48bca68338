#include "acad/terminal_input.h"

#include <histedit.h>
#include <signal.h>

#include <cerrno>
#include <cstring>

#include "acad/completion.h"
#include "acad/file_completion.h"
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
  const Reply reply = editLine(raw);
  if (reply == Reply::Answered) {
    if (raw->find_first_not_of(" \t") != std::string::npos)
      history(mEditor->history, &mEditor->event, H_ENTER, raw->c_str());
    mTyped = true;
    mFreshLine = true;
    return true;
  }
  if (question.command && reply == Reply::Ended) {
    // Ctrl-D at the Command prompt: the session ends on a line of its own.
    std::fputs("\n", mScreen);
    mFreshLine = true;
    return false;
  }
  clearTypedText(question);
  *raw = "^C";
  return true;
}

TerminalInput::Reply TerminalInput::editLine(std::string* line) {
  Editor& e = *mEditor;
  e.cancelled = false;
  g_interrupted = 0;
  int count = 0;
  const char* typed = el_gets(e.el, &count);
  const bool interrupted = g_interrupted || e.cancelled || (!typed && count < 0 && errno == EINTR);
  if (interrupted) return Reply::Cancelled;
  if (!typed || count <= 0) return Reply::Ended;
  line->assign(typed, static_cast<size_t>(count));
  while (!line->empty() && (line->back() == '\n' || line->back() == '\r')) line->pop_back();
  return Reply::Answered;
}

void TerminalInput::startLine() {
  hostconsole::flush();
  flush();
  if (!atLineStart()) std::fputs("\n", mScreen);
  mLine.clear();
  mLineWritten.clear();
  mFreshLine = true;
}

TerminalInput::Reply TerminalInput::ask(const std::string& prompt, const Question& question,
                                        std::string* answer) {
  startLine();
  mTyped = false;
  mQuestion = question;
  mPrompt = prompt;
  std::fflush(mScreen);
  const Reply reply = editLine(answer);
  if (reply != Reply::Answered) {
    // The question stays on the screen, the typed text gone.
    std::fputs(("\r\x1b[K" + prompt + (reply == Reply::Cancelled ? "*Cancel*\n" : "\n")).c_str(),
               mScreen);
    std::fflush(mScreen);
  }
  mFreshLine = true;
  return reply;
}

void TerminalInput::tell(const std::string& line) {
  startLine();
  std::fputs((line + "\n").c_str(), mScreen);
  std::fflush(mScreen);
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
  std::string word = start == std::string::npos ? before : before.substr(start + 1);
  std::vector<std::string> candidates;
  bool fileName = false;
  FileKind kind = FileKind::Drawing;
  if (mQuestion.command) {
    size_t nameStart = before.find_first_not_of(" \t");
    size_t nameEnd =
        nameStart == std::string::npos ? nameStart : before.find_first_of(" \t", nameStart);
    if (nameEnd == std::string::npos) {
      candidates = commandCandidates(word);
    } else {
      // What follows the name answers the command's prompts; the argument of
      // LOAD and SAVE, the rest of the line, is a file's name.
      if (!argumentIsFileName(before.substr(nameStart, nameEnd - nameStart), &kind))
        return CC_REFRESH_BEEP;
      size_t argument = before.find_first_not_of(" \t", nameEnd);
      word = argument == std::string::npos ? std::string() : before.substr(argument);
      fileName = true;
    }
  } else if (mQuestion.keywords) {
    candidates = *mQuestion.keywords;
  } else if (mQuestion.fileName) {
    size_t first = before.find_first_not_of(" \t");
    word = first == std::string::npos ? std::string() : before.substr(first);
    fileName = true;
  } else {
    return CC_REFRESH_BEEP;
  }
  if (fileName) candidates = fileNameCandidates(word, kind);
  Completion completion = complete(word, candidates, !fileName);
  if (completion.matches.empty()) return CC_REFRESH_BEEP;
  if (completion.text != word) {
    el_deletestr(mEditor->el, static_cast<int>(word.size()));
    el_insertstr(mEditor->el, completion.text.c_str());
    return CC_REFRESH;
  }
  if (completion.matches.size() == 1) return CC_REFRESH;
  // Several: list them under the line, which the line editor shows again below;
  // file names without the folder they share.
  const size_t slash = fileName ? word.rfind('/') : std::string::npos;
  const size_t shared = slash == std::string::npos ? 0 : slash + 1;
  std::string list = "\n";
  for (size_t i = 0; i < completion.matches.size(); ++i)
    list += (i ? "  " : "") + completion.matches[i].substr(shared);
  std::fputs(list.c_str(), mScreen);
  return CC_REDISPLAY;
}

}  // namespace hostacad
