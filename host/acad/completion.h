// Tab completion at a terminal: what a typed word can become among candidates
// (command names and a prompt's keywords, ignoring case as the host does; file
// names, as spelled). Stand-in only.
#pragma once
#include <string>
#include <vector>

namespace hostacad {

struct Completion {
  // The word completed as far as the matches agree, in the matches' spelling;
  // the word as typed when they agree no further than it.
  std::string text;
  // The candidates that the word begins, each once (ignoring case), sorted.
  std::vector<std::string> matches;
};

Completion complete(const std::string& word, const std::vector<std::string>& candidates,
                    bool ignoreCase = true);

// The candidates for the word before the cursor at the Command prompt: the
// built-in commands and every registered name; after a leading "_", global
// names only, the "_" kept.
std::vector<std::string> commandCandidates(const std::string& word);

}  // namespace hostacad
