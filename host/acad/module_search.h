// Where a module's file is, for LOAD and --load; apart from the loading itself so
// that a program which only needs the file (cadbatch digests the modules of a run)
// finds the same one.
//
// A bare name is looked up in CADHOST_MODULE_PATH (colon-separated folders), then in
// the default module folder, modules/ beside the program's bin/ folder (in the build
// folder and in an install alike); never in the current folder.
#pragma once
#include <string>
#include <vector>

namespace hostacad {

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
// True for a name that ends in the modules' ".so".
bool isModuleFileName(const std::string& name);

}  // namespace hostacad
