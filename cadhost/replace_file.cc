#include "cadhost/replace_file.h"

#include <cstdio>
#include <fstream>

namespace cadhost {

bool replaceFile(const std::string& path, const std::string& text, const char* what,
                 std::string* error) {
  std::string temporary = path + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    if (!out) {
      std::remove(temporary.c_str());
      *error = std::string("cannot write ") + what + " " + path;
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    *error = std::string("cannot write ") + what + " " + path;
    return false;
  }
  return true;
}

}  // namespace cadhost
