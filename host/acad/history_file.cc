#include "acad/history_file.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace hostacad {

std::string historyFilePath() {
  if (const char* file = std::getenv("CADHOST_HISTORY")) return file;
  // A relative XDG_STATE_HOME is ignored, as the base directory rules say.
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state && state[0] == '/') return std::string(state) + "/cadhost/history";
  const char* home = std::getenv("HOME");
  if (!home || !*home) return std::string();
  return std::string(home) + "/.local/state/cadhost/history";
}

bool makeHistoryFolder(const std::string& file, std::string* reason) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(file).parent_path();
  if (folder.empty()) return true;
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return true;
  fs::create_directories(folder, ec);
  if (ec) {
    *reason = ec.message();
    return false;
  }
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
  return true;
}

}  // namespace hostacad
