// The kept texts: a hash set of strings, whose nodes never move.
#include "acdb15/interned_text.h"

#include <unordered_set>

namespace hostdb {

const std::string* internText(std::string_view text) {
  // Never destroyed: objects that point into it may go after exit starts.
  static std::unordered_set<std::string>* texts = new std::unordered_set<std::string>;
  return &*texts->emplace(text).first;
}

}  // namespace hostdb
