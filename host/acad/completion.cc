#include "acad/completion.h"

#include <algorithm>
#include <unordered_set>

#include "acad/command_stack.h"
#include "acad/host_session.h"
#include "acad/name_key.h"

namespace hostacad {

Completion complete(const std::string& word, const std::vector<std::string>& candidates,
                    bool ignoreCase) {
  auto keyOf = [ignoreCase](const std::string& s) { return ignoreCase ? upperKey(s) : s; };
  Completion result;
  result.text = word;
  const std::string key = keyOf(word);
  std::unordered_set<std::string> seen;
  for (const std::string& candidate : candidates) {
    std::string upper = keyOf(candidate);
    if (upper.compare(0, key.size(), key) != 0 || !seen.insert(upper).second) continue;
    result.matches.push_back(candidate);
  }
  if (result.matches.empty()) return result;
  std::sort(result.matches.begin(), result.matches.end(),
            [&keyOf](const std::string& a, const std::string& b) { return keyOf(a) < keyOf(b); });
  // The leading part that every match shares (ignoring case when asked).
  const std::string first = keyOf(result.matches.front());
  size_t common = first.size();
  for (const std::string& match : result.matches) {
    std::string upper = keyOf(match);
    size_t n = 0;
    while (n < common && n < upper.size() && upper[n] == first[n]) ++n;
    common = n;
  }
  if (common > word.size()) result.text = result.matches.front().substr(0, common);
  return result;
}

std::vector<std::string> commandCandidates(const std::string& word) {
  const bool globalOnly = !word.empty() && word[0] == '_';
  std::vector<std::string> names = builtInCommandNames();
  for (std::string& name : commandNames(globalOnly)) names.push_back(std::move(name));
  if (globalOnly)
    for (std::string& name : names) name.insert(0, "_");
  return names;
}

}  // namespace hostacad
