// The candidates that Tab completes a file name from at a terminal (LOAD's and
// SAVE's argument, the file prompt of the save question), as a shell offers them:
// the entries of the typed word's folder, a folder with "/" after its name, names
// that begin with "." only when the word's last part does. Stand-in only.
#pragma once
#include <string>
#include <vector>

namespace hostacad {

enum class FileKind {
  // LOAD: folders and ".so" files; a word without "/" also becomes the name of a
  // module in the module search path (module_search.h), as LOAD finds it.
  Module,
  // SAVE: folders and every file.
  Drawing,
};

// Every candidate is the word's folder part as typed followed by an entry's name;
// a word without "/" looks in the current folder. Unsorted; the caller picks the
// ones the word begins (complete(), as spelled).
std::vector<std::string> fileNameCandidates(const std::string& word, FileKind kind);

// The file kind of a command's argument: true for LOAD and SAVE (with or without
// a leading "_", ignoring case).
bool argumentIsFileName(const std::string& command, FileKind* kind);

}  // namespace hostacad
