/*
 * Finds module files, maps them with the system loader and drives them through their entry point.
 * A load resolves the path, maps the file, checks its three exports and the interface version,
 * hands over the host table and then sends the initialise message; a failure at any step unmaps it
 * again. The handle from dlopen is both the application id given to the module and the key to its
 * unlock state. Unloading runs the other way: the unload message, the removal of commands left
 * behind, forgetting the id, and last the unmapping, since the earlier steps still need the
 * module's code or handle.
 */
#include "acad/module_loader.h"

#include <dlfcn.h>
#include <limits.h>
#include <link.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "acad/command_stack.h"
#include "acrx15/app_flags.h"
#include "acrx15/strict.h"
#include "rxregsvc.h"

namespace hostacad {
namespace {

typedef int (*ApiVersionFunction)();
typedef void (*SetPtpFunction)(void*);

// What the host hands a module through _SetacrxPtp before message 1.
struct HostTable {
  int apiVersion = ACRX_API_VERSION;
} g_hostTable;

bool isFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string programFolder() {
  char buffer[PATH_MAX];
  // readlink writes no terminating zero, so the string is built from the returned length. An error
  // or an empty result falls back to the current folder.
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return ".";
  std::string path(buffer, static_cast<size_t>(n));
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

bool endsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

std::string realPath(const std::string& path) {
  // realpath allocates the result, which is freed here. A path that cannot be resolved is returned
  // as given, so callers can still compare it.
  char* resolved = realpath(path.c_str(), nullptr);
  if (!resolved) return path;
  std::string result(resolved);
  free(resolved);
  return result;
}

bool keepMapped() {
  const char* keep = getenv("CADHOST_KEEP_MAPPED");
  return keep && std::string(keep) == "1";
}

}  // namespace

std::string moduleName(const std::string& nameOrPath) {
  size_t slash = nameOrPath.rfind('/');
  std::string name = slash == std::string::npos ? nameOrPath : nameOrPath.substr(slash + 1);
  if (endsWith(name, ".so")) name.resize(name.size() - 3);
  return name;
}

std::string defaultModuleFolder() {
  // A program in /opt/cad/bin gives /opt/cad/modules. A folder without a slash, such as the
  // fallback ".", has no parent to cut off and gives "./../modules".
  std::string bin = programFolder();
  size_t slash = bin.rfind('/');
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
    // Each round takes the text up to the next colon or the end: "/a::/b" gives /a and /b.
    size_t colon = list.find(':', start);
    std::string folder =
        list.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    // An empty entry is skipped: a bare name is never looked up in the current folder.
    if (!folder.empty()) folders.push_back(folder);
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
  // A slash makes the name a path, which is tested as it stands: no ".so" is added and no folder
  // is searched.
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
    // Takes off the last ", ", which is two characters. The list has at least one folder here, so
    // there is always one to take.
    places.resize(places.size() - 2);
    places += " (CADHOST_MODULE_PATH) or " + defaultFolder + " (the default module folder)";
  }
  *reason = "no " + file + " in " + places;
  // A relative name is tested against the current folder, just to add the hint to the reason; the
  // search still fails.
  if (isFile(file))
    *reason += "; the current folder has one, which is loaded only by path: ./" + file;
  return false;
}

ModuleLoader::~ModuleLoader() {
  retireAll();
  unmapAll();
}

const LoadedModule* ModuleLoader::find(const std::string& nameOrPath) const {
  std::string name = moduleName(nameOrPath);
  // The comparison is case-sensitive, and a folder in the argument is ignored: /a/x.so and x both
  // find the module named x.
  for (const LoadedModule& module : mModules)
    if (module.name == name) return &module;
  return nullptr;
}

bool ModuleLoader::load(const std::string& nameOrPath, std::string* reason) {
  std::string path;
  if (!findModuleFile(nameOrPath, &path, reason)) return false;
  std::string name = moduleName(path);
  std::string real = realPath(path);
  // Both tests are needed. Modules are found again by name, so two of one name could not be told
  // apart; and dlopen answers a file already mapped under another name, such as a symbolic link,
  // with the same handle, which two entries would then share.
  for (const LoadedModule& module : mModules) {
    if (module.name == name || realPath(module.path) == real) {
      *reason = "already loaded";
      return false;
    }
  }
  // RTLD_NOW makes a missing symbol fail here and not at a later call. RTLD_LOCAL keeps the
  // exports of one module from resolving symbols in others, as they all export the same entry
  // names.
  int flags = RTLD_NOW | RTLD_LOCAL;
  if (keepMapped()) flags |= RTLD_NODELETE;
  // Clears an error left by an earlier call, so that the text read after a failed dlopen belongs
  // to it.
  dlerror();
  void* handle = dlopen(path.c_str(), flags);
  if (!handle) {
    const char* error = dlerror();
    *reason = error ? error : "the system loader refused it";
    return false;
  }
  auto entry = reinterpret_cast<EntryPoint>(dlsym(handle, "acrxEntryPoint"));
  auto apiVersion = reinterpret_cast<ApiVersionFunction>(dlsym(handle, "acrxGetApiVersion"));
  auto setPtp = reinterpret_cast<SetPtpFunction>(dlsym(handle, "_SetacrxPtp"));
  // The chain leaves its verdict in *reason: text means refused, empty means accepted. The last
  // branch must clear it, as the caller's string may hold old text.
  if (!entry) *reason = "no acrxEntryPoint";
  else if (!apiVersion) *reason = "no acrxGetApiVersion";
  else if (!setPtp) *reason = "no _SetacrxPtp";
  else if (apiVersion() != ACRX_API_VERSION)
    *reason = "built for interface version " + std::to_string(apiVersion()) +
              ", the host has " + std::to_string(ACRX_API_VERSION);
  else reason->clear();
  if (!reason->empty()) {
    unmap(handle);
    return false;
  }
  LoadedModule module;
  module.name = name;
  module.path = path;
  module.handle = handle;
  module.entry = entry;
  // The table goes over before the entry point runs, so the module has it when the initialise
  // message arrives. It has static storage and outlives the call.
  setPtp(&g_hostTable);
  AcRx::AppRetCode result = entry(AcRx::kInitAppMsg, handle);
  hoststrict::commandEnded(name + " load");
  if (result != AcRx::kRetOK) {
    // The host does not keep a module that refuses to start; it may clean up.
    *reason = "acrxEntryPoint answered the initialise message with " + std::to_string(result);
    // The module is not in mModules yet, so this works on the local record. Commands it registered
    // before it refused are dropped here, while its code is still mapped.
    sendUnload(module);
    hostrx::forgetApp(handle);
    unmap(handle);
    return false;
  }
  mModules.push_back(module);
  return true;
}

bool ModuleLoader::unload(const std::string& nameOrPath, std::string* reason) {
  std::string name = moduleName(nameOrPath);
  for (size_t i = 0; i < mModules.size(); ++i) {
    if (mModules[i].name != name) continue;
    // The unlock state is asked before anything changes, so a refused unload leaves the module
    // loaded and in its place.
    if (!hostrx::isUnlocked(mModules[i].handle)) {
      *reason = "it did not allow unloading (no acrxUnlockApplication)";
      return false;
    }
    // Copied because erase destroys the element. With the entry gone before the message is sent,
    // find no longer returns the module while it handles its own unloading.
    LoadedModule module = mModules[i];
    mModules.erase(mModules.begin() + static_cast<std::ptrdiff_t>(i));
    sendUnload(module);
    hostrx::forgetApp(module.handle);
    unmap(module.handle);
    return true;
  }
  *reason = "not loaded";
  return false;
}

void ModuleLoader::sendUnload(const LoadedModule& module) {
  // The message goes first, to let the module remove its commands itself; what remains afterwards
  // counts as left behind. Its answer is ignored, so a module cannot stop the unload here.
  module.entry(AcRx::kUnloadAppMsg, module.handle);
  dropCommandsLeft(module);
  hoststrict::commandEnded(module.name + " unload");
}

// A command whose function lies in a module that is going away would run unmapped
// code: each one still registered after message 2 is a violation, and dropped.
void ModuleLoader::dropCommandsLeft(const LoadedModule& module) {
  // The link map identifies a mapped object. A command belongs to this module when the object that
  // holds its function's address has the same link map, whatever group or name it was registered
  // under.
  struct link_map* own = nullptr;
  if (dlinfo(module.handle, RTLD_DI_LINKMAP, &own) != 0 || !own) return;
  std::vector<Command> left = removeCommandsIf([own](const Command& command) {
    Dl_info info;
    struct link_map* map = nullptr;
    return dladdr1(reinterpret_cast<void*>(command.function), &info,
                   reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) != 0 &&
           map == own;
  });
  for (const Command& command : left)
    hoststrict::violation(module.name + " unload",
                          "command " + command.globalName + " of group " + command.group,
                          "still registered when the module was unloaded; dropped");
}

void ModuleLoader::retireAll() {
  // Each module leaves the list before its message, so the loop ends even though the unload runs
  // module code. The handle moves to mRetired, which keeps the mapping until unmapAll.
  while (!mModules.empty()) {
    LoadedModule module = mModules.back();
    mModules.pop_back();
    sendUnload(module);
    mRetired.push_back(module.handle);
  }
}

void ModuleLoader::unmapAll() {
  for (void* handle : mRetired) {
    hostrx::forgetApp(handle);
    unmap(handle);
  }
  mRetired.clear();
}

void ModuleLoader::unmap(void* handle) { dlclose(handle); }

}  // namespace hostacad
