/*
 * Finds the file a module is loaded from. findModuleFile tests a text with a slash as it stands; a
 * bare name goes through the folders of moduleSearchPath and then the one of defaultModuleFolder,
 * and the first regular file wins. Nothing is kept between calls: the environment variable and the
 * file system are read again each time, so two calls agree only while both stay the same.
 */
#include "acad/module_search.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hostacad {
namespace {

// stat follows symbolic links, so a link to a regular file counts, while a folder named like a
// module is passed over.
bool isFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string programFolder() {
  char buffer[PATH_MAX];
  // readlink writes no closing zero, so the path is built from the count n. On failure the folder
  // is ".".
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return ".";
  std::string path(buffer, static_cast<size_t>(n));
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

bool endsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

// "/opt/m/walls.so" and "walls" both give "walls", so a module can be named either way.
std::string moduleName(const std::string& nameOrPath) {
  size_t slash = nameOrPath.rfind('/');
  std::string name = slash == std::string::npos ? nameOrPath : nameOrPath.substr(slash + 1);
  if (endsWith(name, ".so")) name.resize(name.size() - 3);
  return name;
}

bool isModuleFileName(const std::string& name) { return endsWith(name, ".so"); }

std::string defaultModuleFolder() {
  std::string bin = programFolder();
  size_t slash = bin.rfind('/');
  // Without a slash there is no parent to cut back to, so ".." does it: "." gives "./../modules".
  // Otherwise "/opt/cad/bin" gives "/opt/cad/modules".
  if (slash == std::string::npos) return bin + "/../modules";
  return bin.substr(0, slash) + "/modules";
}

std::vector<std::string> moduleSearchPath() {
  std::vector<std::string> folders;
  const char* searchPath = getenv("CADHOST_MODULE_PATH");
  if (!searchPath) return folders;
  std::string list(searchPath);
  size_t start = 0;
  for (;;) {
    size_t colon = list.find(':', start);
    std::string folder =
        list.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    // An empty entry is skipped: a bare name is never looked up in the current folder.
    if (!folder.empty()) folders.push_back(folder);
    // Tested after the entry is taken, so that the text behind the last colon counts too: "a::b"
    // gives "a" and "b".
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return folders;
}

bool findModuleFile(const std::string& nameOrPath, std::string* path, std::string* reason) {
  if (nameOrPath.empty()) {
    *reason = "no module named";
    return false;
  }
  if (nameOrPath.find('/') != std::string::npos) {
    if (isFile(nameOrPath)) {
      *path = nameOrPath;
      return true;
    }
    *reason = "no such file";
    return false;
  }
  // A bare name, as a shell finds a command: the search path, then the default
  // folder, never the current folder.
  std::string file = endsWith(nameOrPath, ".so") ? nameOrPath : nameOrPath + ".so";
  // Kept apart from folders, so that the reason can tell the variable's folders from the default
  // one.
  std::vector<std::string> searched = moduleSearchPath();
  std::string defaultFolder = defaultModuleFolder();
  std::vector<std::string> folders = searched;
  folders.push_back(defaultFolder);
  for (const std::string& folder : folders) {
    std::string candidate = folder + "/" + file;
    if (isFile(candidate)) {
      *path = candidate;
      return true;
    }
  }
  std::string places;
  if (searched.empty()) {
    places = defaultFolder + " (the default module folder; CADHOST_MODULE_PATH is not set)";
  } else {
    for (const std::string& folder : searched) places += folder + ", ";
    // Cuts the ", " after the last folder; searched has at least one entry here.
    places.resize(places.size() - 2);
    places += " (CADHOST_MODULE_PATH) or " + defaultFolder + " (the default module folder)";
  }
  *reason = "no " + file + " in " + places;
  // Only adds a hint to the reason; the result stays false.
  if (isFile(file))
    *reason += "; the current folder has one, which is loaded only by path: ./" + file;
  return false;
}

}  // namespace hostacad
