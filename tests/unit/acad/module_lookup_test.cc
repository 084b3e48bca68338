// Where the loader finds a module's file, and the name a module goes by.
#include <gtest/gtest.h>

#include <cstdlib>

#include "acad/module_loader.h"

namespace {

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
  EXPECT_FALSE(hostacad::findModuleFile("tm_nothere", &path, &reason));
  EXPECT_EQ(reason, "no file tm_nothere.so beside cadhost or in CADHOST_MODULE_PATH");
  unsetenv("CADHOST_MODULE_PATH");
  EXPECT_FALSE(hostacad::findModuleFile("tm_rules", &path, &reason));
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

TEST(ModuleName, FolderAndSoGo) {
  EXPECT_EQ(hostacad::moduleName("proxsweep"), "proxsweep");
  EXPECT_EQ(hostacad::moduleName("proxsweep.so"), "proxsweep");
  EXPECT_EQ(hostacad::moduleName("/a/b.c/tracelift.so"), "tracelift");
  EXPECT_EQ(hostacad::moduleName("dir/x.so.1"), "x.so.1");
}

}  // namespace
