// tracelift.so loaded from its file: what its entry point does with each message,
// and what the library exports.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "acrx15/console.h"
#include "acrx15/strict.h"
#include "rxdict.h"
#include "unit/acad/loaded_module.h"

namespace {

const char kModulePath[] = HOST_MODULE_DIR "/tracelift.so";
const char kLoadMessage[] = "\nFramecast application loaded.\n";

using moduletest::commandStack;
using moduletest::noCommand;

bool traceliftKnown() { return moduletest::commandKnown("TRACELIFT"); }

class TraceliftEntryTest : public moduletest::LoadedModuleTest {
 protected:
  TraceliftEntryTest() : LoadedModuleTest(kModulePath) {}
  void TearDown() override {
    hostconsole::capture(nullptr);
    LoadedModuleTest::TearDown();
  }
  // Sends a message as the host does, with the checks the host runs after it, and
  // gives back what it printed.
  std::string send(int msg, AcRx::AppRetCode* rc) {
    std::string printed;
    hostconsole::capture(&printed);
    *rc = mEntry(static_cast<AcRx::AppMsgCode>(msg), mHandle);
    hostconsole::capture(nullptr);
    hoststrict::commandEnded("tracelift entry");
    return printed;
  }
};

// Messages other than 1 and 2 (the host sends no others, so only this test can)
// do nothing, print nothing and give 0, before and after initialisation.
TEST_F(TraceliftEntryTest, OtherMessagesDoNothing) {
  AcRx::AppRetCode rc;
  for (int msg : {0, 3, 4, 5, 99, -1}) {
    EXPECT_EQ(send(msg, &rc), "") << msg;
    EXPECT_EQ(rc, AcRx::kRetOK) << msg;
    EXPECT_FALSE(traceliftKnown()) << msg;
  }
  EXPECT_EQ(send(AcRx::kInitAppMsg, &rc), kLoadMessage);
  EXPECT_EQ(rc, AcRx::kRetOK);
  for (int msg : {0, 3, 4, 99}) {
    EXPECT_EQ(send(msg, &rc), "") << msg;
    EXPECT_EQ(rc, AcRx::kRetOK) << msg;
    EXPECT_TRUE(traceliftKnown()) << msg;
  }
  EXPECT_EQ(send(AcRx::kUnloadAppMsg, &rc), "");
  EXPECT_EQ(rc, AcRx::kRetOK);
  EXPECT_FALSE(traceliftKnown());
}

// Initialise, unload and initialise again within one load: the cached class of
// the command stack still finds the stack the second time.
TEST_F(TraceliftEntryTest, InitialiseUnloadAndInitialiseAgain) {
  AcRx::AppRetCode rc;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(send(AcRx::kInitAppMsg, &rc), kLoadMessage);
    EXPECT_TRUE(traceliftKnown());
    EXPECT_EQ(send(AcRx::kUnloadAppMsg, &rc), "");
    EXPECT_FALSE(traceliftKnown());
  }
}

// Another module holds "TRACELIFT": the host refuses the registration, the load
// message is printed all the same, and unloading removes only the module's own
// group, so the other module's command stays.
TEST_F(TraceliftEntryTest, AnotherGroupsCommandOfTheSameName) {
  ASSERT_EQ(commandStack()->addCommand("OTHER", "TRACELIFT", "TRACELIFT", 0, noCommand),
            Acad::eOk);
  AcRx::AppRetCode rc;
  EXPECT_EQ(send(AcRx::kInitAppMsg, &rc), kLoadMessage);
  EXPECT_EQ(rc, AcRx::kRetOK);
  EXPECT_EQ(send(AcRx::kUnloadAppMsg, &rc), "");
  EXPECT_TRUE(traceliftKnown());
  commandStack()->removeGroup("OTHER");
  EXPECT_FALSE(traceliftKnown());
}

// Without a command stack in the registry (no entry, or an entry of another
// class), initialising registers nothing but still prints the load message, and
// unloading removes nothing.
TEST_F(TraceliftEntryTest, WithoutACommandStackNothingIsRegisteredOrRemoved) {
  AcRxDictionary* registry = acrxSysRegistry();
  AcRxObject* const stack = registry->at("ACAD_REGISTERED_COMMANDS");
  AcRxObject* const notAStack = registry->at("ClassDictionary");
  for (AcRxObject* standIn : {static_cast<AcRxObject*>(nullptr), notAStack}) {
    SCOPED_TRACE(standIn ? "another class" : "no entry");
    auto takeStackAway = [&] {
      if (standIn)
        registry->atPut("ACAD_REGISTERED_COMMANDS", standIn);
      else
        registry->remove("ACAD_REGISTERED_COMMANDS");
    };
    auto giveStackBack = [&] { registry->atPut("ACAD_REGISTERED_COMMANDS", stack); };
    AcRx::AppRetCode rc;

    takeStackAway();
    EXPECT_EQ(send(AcRx::kInitAppMsg, &rc), kLoadMessage);
    giveStackBack();
    EXPECT_FALSE(traceliftKnown());

    send(AcRx::kInitAppMsg, &rc);
    takeStackAway();
    EXPECT_EQ(send(AcRx::kUnloadAppMsg, &rc), "");
    giveStackBack();
    EXPECT_TRUE(traceliftKnown());
    send(AcRx::kUnloadAppMsg, &rc);
    EXPECT_FALSE(traceliftKnown());
  }
}

TEST(TraceliftExports, OnlyTheEntryPointAndTheSupportExports) {
  EXPECT_EQ(moduletest::exportedNames(kModulePath),
            std::set<std::string>({"acrxEntryPoint", "acrxGetApiVersion", "_SetacrxPtp"}));
}

// The assembly module is a load-time dependency, so that the module does not load
// where it cannot be found.
TEST(TraceliftExports, NeedsTheAssemblyModuleAtLoad) {
  EXPECT_EQ(moduletest::neededLibraries(kModulePath).count("libmcadapi.so"), 1u);
}

}  // namespace
