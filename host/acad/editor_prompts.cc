// The editor's prompts: text answers, keywords and alerts, answered from the
// session's script.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "acad/editor_faults.h"
#include "acad/editor_input.h"
#include "acad/keyword_match.h"
#include "acedads.h"

namespace {

// The host hands back at most this many characters and the terminator.
constexpr size_t kMaxAnswer = 132;

// Set up by acedInitGet for the next acedGetKword only.
struct PendingKeywords {
  bool set = false;
  int flags = 0;
  std::vector<std::string> words;
};
PendingKeywords g_keywords;

void copyAnswer(const std::string& answer, char* result) {
  size_t n = std::min(answer.size(), kMaxAnswer);
  std::memcpy(result, answer.data(), n);
  result[n] = '\0';
}

}  // namespace

int acedAlert(const char* string) {
  hostacad::echo("\n[alert] ");
  if (string) hostacad::echo(string);
  return RTNORM;
}

int acedGetString(int cronly, const char* prompt, char* result) {
  if (auto* f = hostacad::editorFault("acedGetString"))
    if (hostacad::editorFaultFails(f)) return static_cast<int>(f->status);
  if (!result) return RTERROR;
  std::string answer;
  if (!hostacad::readAnswer(prompt, &answer)) {
    result[0] = '\0';
    return RTCAN;
  }
  // Without cronly a blank ends the answer as Return would; the rest is dropped.
  if (!cronly) {
    size_t blank = answer.find_first_of(" \t");
    if (blank != std::string::npos) answer.resize(blank);
  }
  if (answer.size() > kMaxAnswer) answer.resize(kMaxAnswer);
  hostacad::echoAnswer(answer);
  copyAnswer(answer, result);
  return RTNORM;
}

int acedInitGet(int val, const char* kwl) {
  if (auto* f = hostacad::editorFault("acedInitGet"))
    if (hostacad::editorFaultFails(f)) return static_cast<int>(f->status);
  g_keywords.set = true;
  g_keywords.flags = val;
  g_keywords.words = hostacad::splitKeywords(kwl);
  return RTNORM;
}

int acedGetKword(const char* prompt, char* result) {
  if (auto* f = hostacad::editorFault("acedGetKword"))
    if (hostacad::editorFaultFails(f)) return static_cast<int>(f->status);
  PendingKeywords keywords = std::move(g_keywords);
  g_keywords = PendingKeywords();
  if (!result) return RTERROR;
  // Bit 1 of acedInitGet's flags refuses Return alone.
  const bool noNull = (keywords.flags & 1) != 0;
  for (;;) {
    std::string answer;
    if (!hostacad::readAnswer(prompt, &answer, &keywords.words)) {
      result[0] = '\0';
      return RTCAN;
    }
    hostacad::echoAnswer(answer);
    size_t first = answer.find_first_not_of(" \t");
    if (first == std::string::npos) {
      if (noNull) continue;
      result[0] = '\0';
      return RTNONE;
    }
    int picked = hostacad::matchKeyword(keywords.words, answer.substr(first));
    if (picked >= 0) {
      copyAnswer(keywords.words[static_cast<size_t>(picked)], result);
      return RTNORM;
    }
    hostacad::echo("\nInvalid option keyword.");
  }
}
