// The kept texts: each a string of its own that never moves, found by a hash
// lookup on the text itself, so that a text already kept costs no allocation.
#include "acdb15/interned_text.h"

#include <unordered_map>

namespace hostdb {

const std::string* internText(std::string_view text) {
  // Never destroyed: objects that point into it may go after exit starts.
  static auto* texts = new std::unordered_map<std::string_view, const std::string*>;
  auto found = texts->find(text);
  if (found != texts->end()) return found->second;
  const std::string* kept = new std::string(text);
  texts->emplace(std::string_view(*kept), kept);
  return kept;
}

}  // namespace hostdb
