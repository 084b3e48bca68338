// Where a terminal session keeps the lines typed, between sessions: the file
// named by CADHOST_HISTORY, or $XDG_STATE_HOME/cadhost/history (by default
// ~/.local/state/cadhost/history). CADHOST_HISTORY set empty keeps none.
// Stand-in only.
#pragma once
#include <string>

namespace hostacad {

// The history file; empty when no history is kept (or no home folder is known).
std::string historyFilePath();

// Makes the folders up to the file's folder (private to the user); false and the
// reason when one cannot be made.
bool makeHistoryFolder(const std::string& file, std::string* reason);

}  // namespace hostacad
