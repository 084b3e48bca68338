#include "cadhost/replace_file.h"

#include "cadhost/program_message.h"
#include "fileio/file_replacement.h"

namespace cadhost {

bool replaceFile(const std::string& path, const std::string& text, const char* what,
                 std::string* error) {
  // The same replacement as a drawing's save: synced, renamed in, never a part.
  fileio::FileReplacement file;
  std::string reason, warning;
  if (!file.begin(path, &reason) || !file.write(text.data(), text.size(), &reason) ||
      !file.commit(&reason, &warning)) {
    *error = std::string(what) + " " + path + " " + reason;
    return false;
  }
  if (!warning.empty()) programWarning(path + ": " + warning);
  return true;
}

}  // namespace cadhost
