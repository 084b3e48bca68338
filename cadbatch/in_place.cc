/*
 * Prepares a drawing for being saved over and decides from file times whether an earlier run's
 * work still holds. keepBackup must run before the save, while path still names the original.
 */
#include "cadbatch/in_place.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace cadbatch {

bool keepBackup(const std::string& path, const std::string& suffix, std::string* error) {
  std::string backup = path + suffix;
  std::string temporary = backup + ".part";
  // link fails when its target exists, so a leftover from an earlier attempt goes first; having
  // none is no error.
  std::remove(temporary.c_str());
  if (link(path.c_str(), temporary.c_str()) != 0) {
    std::error_code ec;
    std::filesystem::copy_file(path, temporary, std::filesystem::copy_options::overwrite_existing,
                               ec);
    if (ec) {
      *error = "cannot keep a backup of " + path + ": " + ec.message();
      std::remove(temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), backup.c_str()) != 0) {
    *error = "cannot keep a backup of " + path + ": " + std::strerror(errno);
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

bool modifiedAt(const std::string& path, double* seconds) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return false;
  *seconds =
      static_cast<double>(st.st_mtim.tv_sec) + static_cast<double>(st.st_mtim.tv_nsec) * 1e-9;
  return true;
}

bool stillDone(const ReportRow& previous, const std::string& input, const std::string& result,
               bool inPlace) {
  // A row of a run of another kind (a census, a run not in place) names another result.
  if (previous.outcome != Outcome::kDone || previous.result != result) return false;
  double inputChanged = 0, resultMade = 0;
  if (!modifiedAt(input, &inputChanged)) return false;
  // Input and result are one file here, so its time is compared with the row's instead: finished
  // at 101, a file changed at 100 is skipped, one changed at 105 runs again.
  if (inPlace) return previous.finished >= inputChanged;
  // Equal times do not count as done, since the order of the two changes is then unknown.
  return modifiedAt(result, &resultMade) && resultMade > inputChanged;
}

}  // namespace cadbatch
