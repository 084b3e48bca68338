// proxsweep.so loaded from its file: what its entry point does with each message,
// and what the library exports.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "acrx15/class_events.h"
#include "acrx15/strict.h"
#include "rxclass.h"
#include "rxdict.h"
#include "unit/acad/loaded_module.h"

namespace {

const char kModulePath[] = HOST_MODULE_DIR "/proxsweep.so";
const char* const kCommandNames[] = {"CLEAN", "CLEANPROXIES", "CLEANNAME", "CLEANPROXIESNAME"};
const char* const kClassNames[] = {"ApplicationData", "TzCleanedProxy"};

std::vector<std::string>& deletedClasses() {
  static std::vector<std::string> names;
  return names;
}
void recordDeletedClass(const AcRxClass* cls) { deletedClasses().push_back(cls->name()); }

AcRxDictionary* classDictionary() {
  return AcRxDictionary::cast(acrxSysRegistry()->at("ClassDictionary"));
}
using moduletest::commandKnown;
using moduletest::commandStack;
using moduletest::noCommand;

class ModuleEntryTest : public moduletest::LoadedModuleTest {
 protected:
  ModuleEntryTest() : LoadedModuleTest(kModulePath) {}
  // Sends a message as the host does, with the checks the host runs after it.
  AcRx::AppRetCode send(int msg) {
    AcRx::AppRetCode rc = mEntry(static_cast<AcRx::AppMsgCode>(msg), mHandle);
    hoststrict::commandEnded("proxsweep entry");
    return rc;
  }
  void expectLoaded(bool loaded) {
    for (const char* name : kCommandNames) EXPECT_EQ(commandKnown(name), loaded) << name;
    for (const char* name : kClassNames)
      EXPECT_EQ(classDictionary()->at(name) != nullptr, loaded) << name;
  }
};

TEST_F(ModuleEntryTest, OtherMessagesDoNothing) {
  for (int msg : {0, 3, 4, 5, 99, -1}) {
    EXPECT_EQ(send(msg), AcRx::kRetOK) << msg;
    expectLoaded(false);
  }
  ASSERT_EQ(send(AcRx::kInitAppMsg), AcRx::kRetOK);
  for (int msg : {0, 3, 4, 99}) {
    EXPECT_EQ(send(msg), AcRx::kRetOK) << msg;
    expectLoaded(true);
  }
  EXPECT_EQ(send(AcRx::kUnloadAppMsg), AcRx::kRetOK);
  expectLoaded(false);
}

TEST_F(ModuleEntryTest, InitialiseUnloadAndInitialiseAgain) {
  static bool listening = false;
  if (!listening) hostrx::addClassDeletedListener(recordDeletedClass);
  listening = true;

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    deletedClasses().clear();
    ASSERT_EQ(send(AcRx::kInitAppMsg), AcRx::kRetOK);
    expectLoaded(true);
    // ApplicationData first, then TzCleanedProxy (the class dictionary numbers its
    // entries in the order they came), and both before the hierarchy was built.
    EXPECT_LT(classDictionary()->idAt("ApplicationData"), classDictionary()->idAt("TzCleanedProxy"));
    for (const char* name : kClassNames) {
      AcRxClass* cls = static_cast<AcRxClass*>(classDictionary()->at(name));
      ASSERT_NE(cls, nullptr);
      EXPECT_NE(cls->myParent(), nullptr) << name;
    }
    ASSERT_EQ(send(AcRx::kUnloadAppMsg), AcRx::kRetOK);
    expectLoaded(false);
    EXPECT_EQ(deletedClasses(), std::vector<std::string>({"ApplicationData", "TzCleanedProxy"}));
  }
}

// A command the host refuses (its name is another module's) is simply missing: the
// other command is still added, the entry point returns 0, and unloading removes
// only the module's own group.
TEST_F(ModuleEntryTest, ACommandTheHostRefusesIsSimplyMissing) {
  ASSERT_EQ(commandStack()->addCommand("OTHER", "CLEAN", "OTHERCLEAN", 0, noCommand), Acad::eOk);
  EXPECT_EQ(send(AcRx::kInitAppMsg), AcRx::kRetOK);
  EXPECT_TRUE(commandKnown("CLEANNAME"));
  EXPECT_TRUE(commandKnown("CLEANPROXIESNAME"));
  EXPECT_FALSE(commandKnown("CLEANPROXIES"));  // refused with CLEAN, never added
  EXPECT_EQ(send(AcRx::kUnloadAppMsg), AcRx::kRetOK);
  EXPECT_TRUE(commandKnown("CLEAN"));  // still the other module's
  EXPECT_FALSE(commandKnown("CLEANNAME"));
  commandStack()->removeGroup("OTHER");
  expectLoaded(false);
}

TEST(ModuleExports, OnlyTheEntryPointAndTheSupportExports) {
  EXPECT_EQ(moduletest::exportedNames(kModulePath),
            std::set<std::string>({"acrxEntryPoint", "acrxGetApiVersion", "_SetacrxPtp"}));
}

}  // namespace
