/*
 * Splits a file or standard input at a separator and appends the nonempty pieces to the caller's
 * list, which is not cleared first.
 */
#include "cadbatch/input_list.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

namespace cadbatch {

bool readInputList(const std::string& path, bool nulSeparated, std::vector<std::string>* names,
                   std::string* error) {
  bool fromStdin = path == "-";
  std::ifstream file;
  if (!fromStdin) {
    file.open(path, std::ios::binary);
    if (!file) {
      *error = "cannot read the list " + path + ": " + std::strerror(errno);
      return false;
    }
  }
  std::istream& in = fromStdin ? std::cin : file;
  std::string name;
  const char separator = nulSeparated ? '\0' : '\n';
  // A last name without a separator after it still counts; the call after it fails and ends the
  // loop.
  while (std::getline(in, name, separator)) {
    // A list written on Windows ends its lines with CR LF.
    if (!nulSeparated && !name.empty() && name.back() == '\r') name.pop_back();
    if (!name.empty()) names->push_back(name);
  }
  // The plain end of the input does not set bad, a read error does; names added before it stay in
  // *names.
  if (in.bad()) {
    *error = "cannot read the list " + (fromStdin ? std::string("on standard input") : path) +
             ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace cadbatch
