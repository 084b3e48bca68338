#include "acad/module_loader.h"

#include <dlfcn.h>
#include <limits.h>
#include <link.h>
#include <stdlib.h>
#include <unistd.h>

#include "acad/command_stack.h"
#include "acrx15/app_flags.h"
#include "acrx15/class_events.h"
#include "acrx15/module_code.h"
#include "acrx15/strict.h"
#include "acrx15/sys_registry.h"
#include "rxclass.h"
#include "rxregsvc.h"

namespace hostacad {
namespace {

typedef int (*ApiVersionFunction)();
typedef void (*SetPtpFunction)(void*);

// What the host hands a module through _SetacrxPtp before message 1.
struct HostTable {
  int apiVersion = ACRX_API_VERSION;
} g_hostTable;

std::string realPath(const std::string& path) {
  // realpath allocates the result, which is freed here. A path that cannot be resolved is returned
  // as given, so callers can still compare it.
  char* resolved = realpath(path.c_str(), nullptr);
  if (!resolved) return path;
  std::string result(resolved);
  free(resolved);
  return result;
}

// True when code lies in the image of the module whose link map is own.
bool inImage(struct link_map* own, const void* code) {
  Dl_info info;
  struct link_map* map = nullptr;
  return own && dladdr1(code, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) != 0 &&
         map == own;
}

bool keepMapped() {
  const char* keep = getenv("CADHOST_KEEP_MAPPED");
  return keep && std::string(keep) == "1";
}

}  // namespace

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

const void* ModuleLoader::moduleOfCode(const void* code) const {
  for (const LoadedModule& module : mModules) {
    struct link_map* own = nullptr;
    if (dlinfo(module.handle, RTLD_DI_LINKMAP, &own) == 0 && inImage(own, code))
      return module.handle;
  }
  return nullptr;
}

bool ModuleLoader::load(const std::string& nameOrPath, std::string* reason) {
  std::string path;
  if (!findModuleFile(nameOrPath, &path, reason)) return false;
  std::string name = moduleName(path);
  std::string real = realPath(path);
  for (const LoadedModule& module : mModules) {
    if (module.name == name || realPath(module.path) == real) {
      *reason = "already loaded";
      return false;
    }
  }
  int flags = RTLD_NOW | RTLD_LOCAL;
  if (keepMapped()) flags |= RTLD_NODELETE;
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
  setPtp(&g_hostTable);
  hostrx::nameModule(handle, name);
  AcRx::AppRetCode result = AcRx::kRetError;
  bool returned = hostrx::callModuleCode(handle, "acrxEntryPoint (initialise)",
                                         [&] { result = entry(AcRx::kInitAppMsg, handle); });
  hoststrict::commandEnded(name + " load");
  if (!returned || result != AcRx::kRetOK) {
    // The host does not keep a module that refuses to start; it may clean up.
    *reason = returned
                  ? "acrxEntryPoint answered the initialise message with " + std::to_string(result)
                  : std::string("an exception left acrxEntryPoint's initialise message");
    sendUnload(module);
    hostrx::forgetApp(handle);
    hostrx::forgetModuleName(handle);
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
    if (!hostrx::isUnlocked(mModules[i].handle)) {
      *reason = "it did not allow unloading (no acrxUnlockApplication)";
      return false;
    }
    LoadedModule module = mModules[i];
    mModules.erase(mModules.begin() + static_cast<std::ptrdiff_t>(i));
    sendUnload(module);
    hostrx::forgetApp(module.handle);
    hostrx::forgetModuleName(module.handle);
    unmap(module.handle);
    return true;
  }
  *reason = "not loaded";
  return false;
}

// Whatever the unload message answers (an error, or an exception leaving it), the
// module goes: what it left registered is removed and reported, so that nothing
// later runs its unmapped code.
void ModuleLoader::sendUnload(const LoadedModule& module) {
  hostrx::callModuleCode(module.handle, "acrxEntryPoint (unload)",
                         [&] { module.entry(AcRx::kUnloadAppMsg, module.handle); });
  struct link_map* own = nullptr;
  if (dlinfo(module.handle, RTLD_DI_LINKMAP, &own) != 0) own = nullptr;
  dropCommandsLeft(module, own);
  dropServicesLeft(module, own);
  deleteClassesLeft(module, own);
  hoststrict::commandEnded(module.name + " unload");
}

// A class of a module that is going away would have the save or the next read call
// its unmapped code: each one still registered after message 2 is a violation, and
// deleted as the module should have done, its objects becoming proxies of its
// application.
void ModuleLoader::deleteClassesLeft(const LoadedModule& module, struct link_map* own) {
  std::vector<AcRxClass*> left = hostrx::classesOfModule(
      module.handle, [own](const void* code) { return inImage(own, code); });
  for (AcRxClass* cls : left) {
    hoststrict::violation(module.name + " unload", std::string("class ") + cls->name(),
                          "still registered when the module was unloaded; deleted, its "
                          "objects kept as proxies");
    deleteAcRxClass(cls);
  }
}

// A command whose function lies in a module that is going away would run unmapped
// code: each one still registered after message 2 is a violation, and dropped.
void ModuleLoader::dropCommandsLeft(const LoadedModule& module, struct link_map* own) {
  if (!own) return;
  std::vector<Command> left = removeCommandsIf([own](const Command& command) {
    return inImage(own, reinterpret_cast<const void*>(command.function));
  });
  for (const Command& command : left)
    hoststrict::violation(module.name + " unload",
                          "command " + command.globalName + " of group " + command.group,
                          "still registered when the module was unloaded; dropped");
}

// Services dropped from the registry at an unload: kept reachable, never deleted
// (their code is gone; whether the module owned them is its own business).
static std::vector<AcRxObject*>& droppedServices() {
  static std::vector<AcRxObject*>* kept = new std::vector<AcRxObject*>;
  return *kept;
}

// A service object whose code (or the object itself) lies in a module that is going
// away would leave unmapped code in the registry: each one still registered after
// message 2 is a violation, and taken out.
void ModuleLoader::dropServicesLeft(const LoadedModule& module, struct link_map* own) {
  if (!own) return;
  hostrx::RuntimeDictionary& services = hostrx::sysRegistry().services;
  std::vector<std::string> left;
  for (size_t i : services.walkOrder(AcRx::kDictCollated)) {
    const hostrx::RuntimeDictionary::Slot& slot = services.slot(i);
    if (!slot.live || !slot.value) continue;
    const void* vtable = *reinterpret_cast<void* const*>(slot.value);
    if (inImage(own, slot.value) || inImage(own, vtable)) left.push_back(slot.key);
  }
  for (const std::string& key : left) {
    droppedServices().push_back(services.remove(key.c_str()));
    hoststrict::violation(module.name + " unload", "service " + key,
                          "still in the registry when the module was unloaded; taken out");
  }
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
    hostrx::forgetModuleName(handle);
    unmap(handle);
  }
  mRetired.clear();
}

void ModuleLoader::unmap(void* handle) { dlclose(handle); }

}  // namespace hostacad
