// Loading modules: finding the file, mapping it, checking its exports and sending
// the entry messages. Stand-in only.
//
// Where the file is found: acad/module_search.h. CADHOST_KEEP_MAPPED=1 keeps every
// module mapped after it is unloaded, as some platforms do, so that loading it again
// meets its old statics.
#pragma once
#include <string>
#include <vector>

#include "acad/module_search.h"
#include "rxdefs.h"

struct link_map;

namespace hostacad {

typedef AcRx::AppRetCode (*EntryPoint)(AcRx::AppMsgCode msg, void* appId);

struct LoadedModule {
  std::string name;  // the file's name without ".so"
  std::string path;  // the file that was mapped
  void* handle = nullptr;
  EntryPoint entry = nullptr;
};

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
  // Sends message 2 and unmaps the module; the commands and classes it left
  // registered are removed, and reported. Refused for a module that is not loaded
  // or did not call acrxUnlockApplication.
  bool unload(const std::string& nameOrPath, std::string* reason);
  // The end of a run: message 2 to every module, the latest first (cadhost closes
  // its drawing before). They stay mapped until unmapAll.
  void retireAll();
  void unmapAll();

  const LoadedModule* find(const std::string& nameOrPath) const;
  // The handle of the loaded module whose image holds code; null when none does.
  const void* moduleOfCode(const void* code) const;
  const std::vector<LoadedModule>& modules() const { return mModules; }

 private:
  void sendUnload(const LoadedModule& module);
  void dropCommandsLeft(const LoadedModule& module, struct link_map* own);
  void deleteClassesLeft(const LoadedModule& module, struct link_map* own);
  void dropServicesLeft(const LoadedModule& module, struct link_map* own);
  static void unmap(void* handle);

  std::vector<LoadedModule> mModules;  // in load order
  std::vector<void*> mRetired;         // sent message 2, still mapped
};

}  // namespace hostacad
