/*
 * Feeds a session its entries one at a time from a stream or an owned text. An entry put back by
 * pushFront is served first; otherwise raw lines come through the virtual readLine until
 * stripComment accepts one. There is a single slot for an entry put back, so a second pushFront
 * before the next read replaces the first.
 */
#include "acad/script_input.h"

#include <sstream>

namespace hostacad {

bool stripComment(const std::string& raw, std::string* text) {
  size_t end = raw.find(';');
  bool hadComment = end != std::string::npos;
  if (!hadComment) end = raw.size();
  while (end > 0 && (raw[end - 1] == ' ' || raw[end - 1] == '\t' || raw[end - 1] == '\r' ||
                     raw[end - 1] == '\n'))
    --end;
  text->assign(raw, 0, end);
  // A blank line without a comment is still an entry, with empty text; that is how a script ends a
  // selection prompt.
  if (!hadComment) return true;
  // A line of nothing but a comment (and blanks) is not an entry.
  return text->find_first_not_of(" \t") != std::string::npos;
}

ScriptInput::ScriptInput() = default;

ScriptInput::ScriptInput(std::istream& in) : mIn(&in) {}

ScriptInput::ScriptInput(const std::string& text)
    : mOwned(new std::istringstream(text)), mIn(mOwned.get()) {}

ScriptInput::~ScriptInput() = default;

bool ScriptInput::readLine(std::string* raw, const Question&, bool) {
  return mIn && std::getline(*mIn, *raw);
}

bool ScriptInput::next(std::string* line, const Question& question) {
  if (mHasPending) {
    mHasPending = false;
    *line = mPending;
    return true;
  }
  std::string raw;
  bool again = false;
  while (readLine(&raw, question, again)) {
    ++mLineNumber;
    if (stripComment(raw, line)) return true;
    again = true;
  }
  return false;
}

void ScriptInput::pushFront(const std::string& line) {
  mHasPending = true;
  mPending = line;
}

}  // namespace hostacad
