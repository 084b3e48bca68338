// tracelift.so loaded from its file: what its entry point does with each message,
// and what the library exports.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "accmd.h"
#include "acrx15/console.h"
#include "acrx15/strict.h"
#include "rxdict.h"
#include "rxregsvc.h"

namespace {

const char kModulePath[] = HOST_BIN_DIR "/tracelift.so";
const char kLoadMessage[] = "\nFramecast application loaded.\n";

AcEdCommandStack* commandStack() {
  return AcEdCommandStack::cast(acrxSysRegistry()->at("ACAD_REGISTERED_COMMANDS"));
}
void noCommand() {}

// Whether the host knows a command "TRACELIFT": adding one of the name is refused
// while it exists.
bool traceliftKnown() {
  Acad::ErrorStatus es =
      commandStack()->addCommand("PROBE", "TRACELIFT", "TRACELIFT_PROBE", 0, noCommand);
  commandStack()->removeGroup("PROBE");
  return es != Acad::eOk;
}

class TraceliftEntryTest : public ::testing::Test {
 protected:
  typedef AcRx::AppRetCode (*EntryPoint)(AcRx::AppMsgCode, void*);

  void SetUp() override {
    hoststrict::resetViolations();
    mHandle = dlopen(kModulePath, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(mHandle, nullptr) << dlerror();
    mEntry = reinterpret_cast<EntryPoint>(dlsym(mHandle, "acrxEntryPoint"));
    ASSERT_NE(mEntry, nullptr);
  }
  void TearDown() override {
    hostconsole::capture(nullptr);
    if (mHandle) dlclose(mHandle);
    hoststrict::commandEnded("module entry test");
    EXPECT_TRUE(hoststrict::takeViolations().empty());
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

  void* mHandle = nullptr;
  EntryPoint mEntry = nullptr;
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
  std::string command = std::string("nm -D --defined-only ") + kModulePath;
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::set<std::string> names;
  char line[1024];
  while (fgets(line, sizeof line, pipe)) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    size_t blank = text.rfind(' ');
    names.insert(blank == std::string::npos ? text : text.substr(blank + 1));
  }
  ASSERT_EQ(pclose(pipe), 0);
  EXPECT_EQ(names, std::set<std::string>({"acrxEntryPoint", "acrxGetApiVersion", "_SetacrxPtp"}));
}

// The assembly module is a load-time dependency, so that the module does not load
// where it cannot be found.
TEST(TraceliftExports, NeedsTheAssemblyModuleAtLoad) {
  std::string command = std::string("objdump -p ") + kModulePath;
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::set<std::string> needed;
  char line[1024];
  while (fgets(line, sizeof line, pipe)) {
    char name[512];
    if (std::sscanf(line, " NEEDED %511s", name) == 1) needed.insert(name);
  }
  ASSERT_EQ(pclose(pipe), 0);
  EXPECT_EQ(needed.count("libmcadapi.so"), 1u);
}

}  // namespace
