/*
 * Splits a blank-separated keyword list and picks the keyword that an answer means. matchKeyword
 * returns an index into the list, so the order splitKeywords keeps is what ties an index to its
 * keyword.
 */
#include "acad/keyword_match.h"

#include "acad/name_key.h"

namespace hostacad {

std::vector<std::string> splitKeywords(const char* list) {
  std::vector<std::string> keywords;
  if (!list) return keywords;
  std::string word;
  for (const char* p = list;; ++p) {
    if (*p == ' ' || *p == '\t' || *p == '\0') {
      if (!word.empty()) keywords.push_back(word);
      word.clear();
      if (*p == '\0') break;
    } else {
      word += *p;
    }
  }
  return keywords;
}

int matchKeyword(const std::vector<std::string>& keywords, const std::string& answer) {
  if (answer.empty()) return -1;
  std::string key = upperKey(answer);
  int prefixMatch = -1;
  int prefixMatches = 0;
  for (size_t i = 0; i < keywords.size(); ++i) {
    std::string word = upperKey(keywords[i]);
    // An exact match wins at once, even over longer keywords: with "Line LineType", "line" gives 0
    // and "lin" gives -1.
    if (word == key) return static_cast<int>(i);
    if (word.compare(0, key.size(), key) == 0) {
      prefixMatch = static_cast<int>(i);
      ++prefixMatches;
    }
  }
  return prefixMatches == 1 ? prefixMatch : -1;
}

}  // namespace hostacad
