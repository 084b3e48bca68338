// Keyword answers: the keyword list of acedInitGet and the keyword an answer picks.
#pragma once
#include <string>
#include <vector>

namespace hostacad {

// The keywords of a blank-separated list, in order.
std::vector<std::string> splitKeywords(const char* list);
// The keyword that an answer picks: one equal to it ignoring case, else the only
// one that it begins, ignoring case. -1 when none or several.
int matchKeyword(const std::vector<std::string>& keywords, const std::string& answer);

}  // namespace hostacad
