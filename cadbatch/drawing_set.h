// The drawings of a batch run: found from the command line, each with the place of
// its result under the output folder, checked before anything runs.
#pragma once
#include <string>
#include <vector>

namespace cadbatch {

struct Drawing {
  std::string input;     // as found: the folder given joined with the path inside it
  std::string relative;  // the path of its results under --out
  std::string result;    // --out joined with relative
  bool dangling = false;  // a symbolic link to nothing, found in a folder: never run
};

// Folders are searched recursively for regular files named *.json (links to folders
// are not followed; a link named *.json that leads nowhere is taken as dangling); a
// file named on the command line is taken whatever its name, at the top of --out.
// The same file reached twice is taken once, under a path without symbolic links
// where one of its paths has none, else under the first found. Refused, with a
// message: a name that is neither file nor folder, an input under --out (results are
// never inputs; a folder given that holds --out is searched without it), and two
// inputs whose results, or any of the files written beside them (the suffixes
// given), would share a path. The list is sorted by input.
bool findDrawings(const std::vector<std::string>& names, const std::string& out,
                  const std::vector<std::string>& resultSuffixes,
                  const std::vector<std::string>& reserved, std::vector<Drawing>* drawings,
                  std::string* error);

// Every count-th drawing starting at the index-th.
std::vector<Drawing> shardOf(const std::vector<Drawing>& drawings, int index, int count);

}  // namespace cadbatch
