// Loading modules: finding the file, mapping it, checking its exports and sending
// the entry messages. Stand-in only.
//
// A bare name is looked up in CADHOST_MODULE_PATH (colon-separated folders), then in
// the default module folder, modules/ beside the program's bin/ folder (in the build
// folder and in an install alike); never in the current folder. CADHOST_KEEP_MAPPED=1 keeps every module mapped after it
// is unloaded, as some platforms do, so that loading it again meets its old statics.
#pragma once
#include <string>
#include <vector>

#include "rxdefs.h"

namespace hostacad {

typedef AcRx::AppRetCode (*EntryPoint)(AcRx::AppMsgCode msg, void* appId);

struct LoadedModule {
  std::string name;  // the file's name without ".so"
  std::string path;  // the file that was mapped
  void* handle = nullptr;
  EntryPoint entry = nullptr;
};

// The file of a module: a path (anything with a '/') as given, or a bare name (".so"
// added when missing) in CADHOST_MODULE_PATH, then in the default module folder. False
// with the reason, which names every folder looked in and, when the current folder
// has a file of that name, how to load it by path.
bool findModuleFile(const std::string& nameOrPath, std::string* path, std::string* reason);
// The default module folder: ../modules from the program's own folder.
std::string defaultModuleFolder();
// The folders of CADHOST_MODULE_PATH, in order, empty entries left out.
std::vector<std::string> moduleSearchPath();
// The name a module goes by: its file name without folder and ".so".
std::string moduleName(const std::string& nameOrPath);

class ModuleLoader {
 public:
  ModuleLoader() = default;
  ModuleLoader(const ModuleLoader&) = delete;
  ModuleLoader& operator=(const ModuleLoader&) = delete;
  // Retires and unmaps whatever is still loaded.
  ~ModuleLoader();

  // Maps a module and sends it message 1. False with the reason; nothing stays
  // loaded then.
  bool load(const std::string& nameOrPath, std::string* reason);
  // Sends message 2 and unmaps the module. Refused for a module that is not loaded
  // or did not call acrxUnlockApplication.
  bool unload(const std::string& nameOrPath, std::string* reason);
  // The end of a run: message 2 to every module, the latest first (cadhost closes
  // its drawing before). They stay mapped until unmapAll.
  void retireAll();
  void unmapAll();

  const LoadedModule* find(const std::string& nameOrPath) const;
  const std::vector<LoadedModule>& modules() const { return mModules; }

 private:
  void sendUnload(const LoadedModule& module);
  void dropCommandsLeft(const LoadedModule& module);
  static void unmap(void* handle);

  std::vector<LoadedModule> mModules;  // in load order
  std::vector<void*> mRetired;         // sent message 2, still mapped
};

}  // namespace hostacad
