// Tests of a module loaded from its .so file: its entry point, what the host's
// command stack knows, and what the library exports and needs.
#pragma once
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "accmd.h"
#include "acrx15/strict.h"
#include "rxregsvc.h"

namespace moduletest {

inline AcEdCommandStack* commandStack() {
  return AcEdCommandStack::cast(acrxSysRegistry()->at("ACAD_REGISTERED_COMMANDS"));
}
inline void noCommand() {}

// Whether the host knows a command by this name, global or local: adding one of
// the name is refused while it exists.
inline bool commandKnown(const char* name) {
  std::string probeLocal = std::string(name) + "_PROBE";
  Acad::ErrorStatus es =
      commandStack()->addCommand("PROBE", name, probeLocal.c_str(), 0, noCommand);
  commandStack()->removeGroup("PROBE");
  return es != Acad::eOk;
}

// The module opened as the host opens it, its entry point found; closed again,
// with the host's checks, after each test.
class LoadedModuleTest : public ::testing::Test {
 protected:
  typedef AcRx::AppRetCode (*EntryPoint)(AcRx::AppMsgCode, void*);

  explicit LoadedModuleTest(const char* path) : mPath(path) {}
  void SetUp() override {
    hoststrict::resetViolations();
    mHandle = dlopen(mPath, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(mHandle, nullptr) << dlerror();
    mEntry = reinterpret_cast<EntryPoint>(dlsym(mHandle, "acrxEntryPoint"));
    ASSERT_NE(mEntry, nullptr);
  }
  void TearDown() override {
    if (mHandle) dlclose(mHandle);
    hoststrict::commandEnded("module entry test");
    EXPECT_TRUE(hoststrict::takeViolations().empty());
  }

  const char* mPath;
  void* mHandle = nullptr;
  EntryPoint mEntry = nullptr;
};

// The lines a command prints, read through a pipe; false when it cannot run or
// fails.
template <class EachLine>
bool readCommandLines(const std::string& command, EachLine eachLine) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return false;
  char line[1024];
  while (fgets(line, sizeof line, pipe)) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    eachLine(text);
  }
  return pclose(pipe) == 0;
}

// The dynamic symbols the library defines.
inline std::set<std::string> exportedNames(const char* path) {
  std::set<std::string> names;
  bool ran = readCommandLines(std::string("nm -D --defined-only ") + path,
                              [&](const std::string& text) {
                                size_t blank = text.rfind(' ');
                                names.insert(blank == std::string::npos ? text
                                                                        : text.substr(blank + 1));
                              });
  EXPECT_TRUE(ran) << "nm -D " << path;
  return names;
}

// The libraries the loader must find before the library loads.
inline std::set<std::string> neededLibraries(const char* path) {
  std::set<std::string> needed;
  bool ran = readCommandLines(std::string("objdump -p ") + path, [&](const std::string& text) {
    char name[512];
    if (std::sscanf(text.c_str(), " NEEDED %511s", name) == 1) needed.insert(name);
  });
  EXPECT_TRUE(ran) << "objdump -p " << path;
  return needed;
}

}  // namespace moduletest
