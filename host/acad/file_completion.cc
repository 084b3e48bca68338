#include "acad/file_completion.h"

#include <filesystem>
#include <system_error>

#include "acad/module_search.h"
#include "acad/name_key.h"

namespace hostacad {
namespace {

namespace fs = std::filesystem;

// The entries of folder that the typed part may become, each after prefix.
void addEntries(const std::string& folder, const std::string& prefix, const std::string& part,
                FileKind kind, bool foldersOnly, std::vector<std::string>* out) {
  std::error_code ec;
  fs::directory_iterator it(folder.empty() ? "." : folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.compare(0, part.size(), part) != 0) continue;
    if (name[0] == '.' && (part.empty() || part[0] != '.')) continue;
    std::error_code typeError;
    if (it->is_directory(typeError)) {  // a link to a folder counts as one
      out->push_back(prefix + name + "/");
      continue;
    }
    if (foldersOnly) continue;
    if (kind == FileKind::Module && !isModuleFileName(name)) continue;
    out->push_back(prefix + name);
  }
}

}  // namespace

std::vector<std::string> fileNameCandidates(const std::string& word, FileKind kind) {
  std::vector<std::string> candidates;
  const size_t slash = word.rfind('/');
  const std::string prefix = slash == std::string::npos ? std::string() : word.substr(0, slash + 1);
  const std::string part = slash == std::string::npos ? word : word.substr(slash + 1);
  // "/" alone is the root folder.
  const std::string folder = prefix.size() > 1 ? prefix.substr(0, prefix.size() - 1) : prefix;
  if (kind == FileKind::Module && slash == std::string::npos) {
    // A bare name is a module of the search path, never a file of the current
    // folder, which is reached through a folder or "./".
    std::vector<std::string> folders = moduleSearchPath();
    folders.push_back(defaultModuleFolder());
    for (const std::string& moduleFolder : folders) {
      std::vector<std::string> files;
      addEntries(moduleFolder, std::string(), part, kind, false, &files);
      for (const std::string& file : files)
        if (file.back() != '/') candidates.push_back(moduleName(file));
    }
    addEntries(".", std::string(), part, kind, true, &candidates);
    return candidates;
  }
  addEntries(folder, prefix, part, kind, false, &candidates);
  return candidates;
}

bool argumentIsFileName(const std::string& command, FileKind* kind) {
  std::string key = upperKey(!command.empty() && command[0] == '_' ? command.substr(1) : command);
  if (key == "LOAD") {
    *kind = FileKind::Module;
    return true;
  }
  if (key == "SAVE") {
    *kind = FileKind::Drawing;
    return true;
  }
  return false;
}

}  // namespace hostacad
