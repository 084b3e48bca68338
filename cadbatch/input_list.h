// --files-from: a list of drawings and folders, one a line (or NUL-separated, as
// `find -print0` writes), read from a file or from standard input ("-").
#pragma once
#include <string>
#include <vector>

namespace cadbatch {

// Adds each name of the list to *names, in order; empty names are passed over.
// False with a message naming the list.
bool readInputList(const std::string& path, bool nulSeparated, std::vector<std::string>* names,
                   std::string* error);

}  // namespace cadbatch
