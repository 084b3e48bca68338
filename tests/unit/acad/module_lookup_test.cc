// Where the loader finds a module's file, and the name a module goes by.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "acad/module_loader.h"

namespace {

// A folder of its own below the system's temporary folder, removed with its files.
class TempFolder {
 public:
  TempFolder() {
    char name[] = "/tmp/module_lookup_XXXXXX";
    mPath = mkdtemp(name);
  }
  ~TempFolder() {
    for (const std::string& file : mFiles) unlink(file.c_str());
    rmdir(mPath.c_str());
  }
  void touch(const std::string& name) {
    mFiles.push_back(mPath + "/" + name);
    std::ofstream(mFiles.back()).put('\n');
  }
  const std::string& path() const { return mPath; }

 private:
  std::string mPath;
  std::vector<std::string> mFiles;
};

// Works in another folder for as long as it lives.
class CurrentFolder {
 public:
  explicit CurrentFolder(const std::string& folder) {
    char buffer[4096];
    if (getcwd(buffer, sizeof buffer)) mOld = buffer;
    EXPECT_EQ(chdir(folder.c_str()), 0);
  }
  ~CurrentFolder() {
    if (!mOld.empty()) {
      EXPECT_EQ(chdir(mOld.c_str()), 0);
    }
  }

 private:
  std::string mOld;
};

class ModulePathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = getenv("CADHOST_MODULE_PATH");
    mHadOld = old != nullptr;
    if (old) mOld = old;
  }
  void TearDown() override {
    if (mHadOld) setenv("CADHOST_MODULE_PATH", mOld.c_str(), 1);
    else unsetenv("CADHOST_MODULE_PATH");
  }
  bool mHadOld = false;
  std::string mOld;
};

TEST_F(ModulePathTest, BareNamesSearchTheModulePathWithSoAdded) {
  const std::string modules = HOST_TEST_MODULE_DIR;
  setenv("CADHOST_MODULE_PATH", ("/nonexistent::" + modules + ":").c_str(), 1);
  std::string path, reason;
  ASSERT_TRUE(hostacad::findModuleFile("tm_rules", &path, &reason)) << reason;
  EXPECT_EQ(path, modules + "/tm_rules.so");
  ASSERT_TRUE(hostacad::findModuleFile("tm_rules.so", &path, &reason)) << reason;
  EXPECT_EQ(path, modules + "/tm_rules.so");
  EXPECT_EQ(hostacad::moduleSearchPath(), (std::vector<std::string>{"/nonexistent", modules}));
  unsetenv("CADHOST_MODULE_PATH");
  EXPECT_FALSE(hostacad::findModuleFile("tm_rules", &path, &reason));
}

// The default module folder is modules/ beside the program's bin/ folder: in the
// build folder the tests' programs sit in bin/, so it holds the project's modules.
TEST_F(ModulePathTest, BareNamesFallBackOnTheDefaultModuleFolder) {
  const std::string defaultFolder = HOST_MODULE_DIR;
  EXPECT_EQ(hostacad::defaultModuleFolder(), defaultFolder);
  unsetenv("CADHOST_MODULE_PATH");
  std::string path, reason;
  ASSERT_TRUE(hostacad::findModuleFile("proxsweep", &path, &reason)) << reason;
  EXPECT_EQ(path, defaultFolder + "/proxsweep.so");
  // The search path comes first: a file of the same name there is taken instead.
  TempFolder shadow;
  shadow.touch("proxsweep.so");
  setenv("CADHOST_MODULE_PATH", shadow.path().c_str(), 1);
  ASSERT_TRUE(hostacad::findModuleFile("proxsweep.so", &path, &reason)) << reason;
  EXPECT_EQ(path, shadow.path() + "/proxsweep.so");
}

// A refusal names every folder looked in; a file of that name in the current folder is
// never taken, only pointed at.
TEST_F(ModulePathTest, RefusalsNameEveryPlaceLookedIn) {
  const std::string defaultFolder = HOST_MODULE_DIR;
  TempFolder here;
  here.touch("tm_local.so");
  CurrentFolder inHere(here.path());
  struct Case {
    const char* searchPath;  // nullptr: not set
    const char* name;
    std::string reason;
  } cases[] = {
      {nullptr, "tm_nothere",
       "no tm_nothere.so in " + defaultFolder +
           " (the default module folder; CADHOST_MODULE_PATH is not set)"},
      {"/a::/b/", "tm_nothere.so",
       "no tm_nothere.so in /a, /b/ (CADHOST_MODULE_PATH) or " + defaultFolder +
           " (the default module folder)"},
      {"", "tm_local",
       "no tm_local.so in " + defaultFolder +
           " (the default module folder; CADHOST_MODULE_PATH is not set); the current "
           "folder has one, which is loaded only by path: ./tm_local.so"},
      {"/a", "tm_local.so",
       "no tm_local.so in /a (CADHOST_MODULE_PATH) or " + defaultFolder +
           " (the default module folder); the current folder has one, which is loaded "
           "only by path: ./tm_local.so"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.searchPath) setenv("CADHOST_MODULE_PATH", c.searchPath, 1);
    else unsetenv("CADHOST_MODULE_PATH");
    std::string path, reason;
    EXPECT_FALSE(hostacad::findModuleFile(c.name, &path, &reason));
    EXPECT_EQ(reason, c.reason);
  }
  // By path it is found.
  std::string path, reason;
  EXPECT_TRUE(hostacad::findModuleFile("./tm_local.so", &path, &reason)) << reason;
}

TEST_F(ModulePathTest, PathsAreTakenAsGiven) {
  const std::string modules = HOST_TEST_MODULE_DIR;
  unsetenv("CADHOST_MODULE_PATH");
  std::string path, reason;
  ASSERT_TRUE(hostacad::findModuleFile(modules + "/tm_rules.so", &path, &reason)) << reason;
  EXPECT_EQ(path, modules + "/tm_rules.so");
  // No ".so" is added to a path, and a path is not searched for.
  EXPECT_FALSE(hostacad::findModuleFile(modules + "/tm_rules", &path, &reason));
  EXPECT_EQ(reason, "no such file");
  setenv("CADHOST_MODULE_PATH", modules.c_str(), 1);
  EXPECT_FALSE(hostacad::findModuleFile("./tm_rules.so", &path, &reason));
}

// A folder named as a module's file is no module: the search goes past it, and a
// path to it is refused as no file.
TEST_F(ModulePathTest, FoldersAreNoModules) {
  const std::string defaultFolder = HOST_MODULE_DIR;
  TempFolder shadow;
  const std::string folder = shadow.path() + "/proxsweep.so";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  setenv("CADHOST_MODULE_PATH", shadow.path().c_str(), 1);
  std::string path, reason;
  EXPECT_TRUE(hostacad::findModuleFile("proxsweep", &path, &reason)) << reason;
  EXPECT_EQ(path, defaultFolder + "/proxsweep.so");
  EXPECT_FALSE(hostacad::findModuleFile(folder, &path, &reason));
  EXPECT_EQ(reason, "no such file");
  rmdir(folder.c_str());
}

TEST(ModuleName, FolderAndSoGo) {
  EXPECT_EQ(hostacad::moduleName("proxsweep"), "proxsweep");
  EXPECT_EQ(hostacad::moduleName("proxsweep.so"), "proxsweep");
  EXPECT_EQ(hostacad::moduleName("/a/b.c/tracelift.so"), "tracelift");
  EXPECT_EQ(hostacad::moduleName("dir/x.so.1"), "x.so.1");
}

}  // namespace
