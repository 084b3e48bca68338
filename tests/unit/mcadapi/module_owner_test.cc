// A module linked as the product modules are gives back the assembly module's
// names and arrays: the strict host sees its free and delete[], rightly and
// wrongly, through a session that runs its commands.
#include <memory>

#include "acad/host_session.h"
#include "acad/script_input.h"
#include "acrx15/console.h"
#include "assembly_fixture.h"

namespace {

using Strings = std::vector<std::string>;

// Runs one scripted command per test in a host session that has loaded a module from its shared
// library, then compares the captured transcript, the recorded violations or the count of
// outstanding allocations with what is expected. The session works on the fixture's drawing, so it
// is built after that drawing is opened and destroyed before the base fixture is torn down.
class ModuleOwner : public AssemblyTest {
 protected:
  void SetUp() override {
    AssemblyTest::SetUp();
    openDrawing(assemblyDrawing());
    mSession.reset(new hostacad::HostSession());
    mSession->setDatabase(mDb);
    std::string reason;
    // A failed load ends SetUp here, so the test body is skipped, but TearDown still runs and
    // finds mSession set.
    ASSERT_TRUE(mSession->modules().load(HOST_TEST_MODULE_DIR "/tm_mcadapi_owner.so", &reason))
        << reason;
    // Capture starts after the load, so mTranscript holds nothing printed while loading.
    hostconsole::capture(&mTranscript);
  }
  void TearDown() override {
    // Capture holds a pointer to mTranscript, so it ends before the fixture goes away.
    hostconsole::capture(nullptr);
    mSession->modules().retireAll();
    mSession->setDatabase(nullptr);
    mSession.reset();  // unmaps the module
    AssemblyTest::TearDown();
  }
  void run(const std::string& script) {
    hostacad::ScriptInput input(script);
    mSession->runScript(input);
  }
  std::unique_ptr<hostacad::HostSession> mSession;
  std::string mTranscript;
};

TEST_F(ModuleOwner, EverythingGivenBackRightlyIsNoViolation) {
  run("OWNERWALK\n");
  // The names must appear as one unbroken run, but other text may surround it; the five unindented
  // ones match the array of 5 components reported below.
  EXPECT_NE(mTranscript.find("\nFrame\n  Bolt\n  Nut\nPlate\nGhost\nLost\nGone"), std::string::npos)
      << mTranscript;
  EXPECT_EQ(hoststrict::outstandingAllocations(), 0u);
}

TEST_F(ModuleOwner, NameWithDeleteAndArrayWithFreeAreViolations) {
  run("OWNERSWAP\n");
  EXPECT_EQ(takeViolations(),
            (Strings{"contract violation: delete[]: mcadapi name Frame: given back with delete[]; "
                     "a mcadapi name goes back with free",
                     "contract violation: free: mcadapi array of 5 components of "
                     "Designer_Assemblies: given back with free; a mcadapi array goes back with "
                     "delete[]"}));
}

TEST_F(ModuleOwner, NameAndArrayGivenBackTwiceAreRefused) {
  run("OWNERTWICE\n");
  // The lists are compared whole and in order: one entry for the name, then one for the array.
  EXPECT_EQ(takeViolations(),
            (Strings{"contract violation: free: mcadapi name Frame: given back a second time; "
                     "refused",
                     "contract violation: delete[]: mcadapi array of 5 components of "
                     "Designer_Assemblies: given back a second time; refused"}));
  EXPECT_EQ(hoststrict::outstandingAllocations(), 0u);
}

TEST_F(ModuleOwner, NameKeptIsReportedAtTheCommandsEnd) {
  run("OWNERKEEP\n");
  // This entry starts with the command's name, not free or delete[], since no give-back call
  // triggers it.
  EXPECT_EQ(takeViolations(), Strings{"contract violation: OWNERKEEP: mcadapi name Frame: not given "
                                      "back when the command returned"});
}

}  // namespace
