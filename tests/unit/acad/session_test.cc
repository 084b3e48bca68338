// What the host keeps of the selection sets that modules are handed, through a
// session running commands of the test's own.
#include <gtest/gtest.h>

#include <memory>

#include "acad/host_session.h"
#include "acad/script_input.h"
#include "acad/selection.h"
#include "drawingfile/drawing_file.h"
#include "accmd.h"
#include "acedads.h"
#include "acrx15/console.h"
#include "acrx15/strict.h"
#include "dbdatabase.h"
#include "rxregsvc.h"

namespace {

// Runs small commands through a HostSession and checks what becomes of their selection sets when a
// command or a script ends. A command function takes no arguments and returns nothing, so the
// commands leave set, status and length in these globals, and the tests read them after run. SetUp
// registers the commands and captures the console before a script runs; TearDown undoes both, then
// destroys the session before the database.
ads_name g_set = {0, 0};
int g_result = 0;
Adesk::Int32 g_length = 0;

void keepSet() { g_result = acedSSGet(nullptr, nullptr, nullptr, nullptr, g_set); }
// Takes the pick-first selection and frees it, keeping its length.
void countAndFree() {
  g_result = acedSSGet(nullptr, nullptr, nullptr, nullptr, g_set);
  // Marks a length that was not read, so a failed acedSSGet cannot pass with a number from an
  // earlier run.
  g_length = -1;
  if (g_result == RTNORM) {
    acedSSLength(g_set, &g_length);
    acedSSFree(g_set);
  }
}
void freeTwice() {
  g_result = acedSSGet(nullptr, nullptr, nullptr, nullptr, g_set);
  acedSSFree(g_set);
  acedSSFree(g_set);
}

const char* const kDrawing = R"({
  "blocks": [ { "name": "*Model_Space", "entities": [
    { "type": "line", "handle": "A1", "start": [0, 0, 0], "end": [1, 0, 0] } ] } ]
})";

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    mDb.reset(hostdb::readDrawingText(kDrawing, "test.json", &error));
    ASSERT_TRUE(mDb) << error;
    mSession.reset(new hostacad::HostSession());
    mSession->setDatabase(mDb.get());
    stack()->addCommand("T_SESSION", "TKEEP", "TKEEP", 0, keepSet);
    stack()->addCommand("T_SESSION", "TFREE2", "TFREE2", 0, freeTwice);
    // Only this command is registered to receive the pick-first selection; the other two pass 0.
    stack()->addCommand("T_SESSION", "TPICK", "TPICK", ACRX_CMD::kUsePickSet, countAndFree);
    hostconsole::capture(&mTranscript);
    hoststrict::setQuiet(true);
    // Drops what was recorded earlier, so the tests can expect exact counts.
    hoststrict::takeViolations();
  }
  void TearDown() override {
    stack()->removeGroup("T_SESSION");
    hoststrict::setQuiet(false);
    hoststrict::resetViolations();
    hostconsole::capture(nullptr);
    // The session was given a bare pointer to a database that mDb owns, so it lets go before mDb
    // is reset.
    mSession->setDatabase(nullptr);
    mSession.reset();
    mDb.reset();
  }
  static AcEdCommandStack* stack() {
    return AcEdCommandStack::cast(acrxSysRegistry()->at("ACAD_REGISTERED_COMMANDS"));
  }
  void run(const std::string& script) {
    hostacad::ScriptInput input(script);
    mSession->runScript(input);
  }

  std::unique_ptr<AcDbDatabase> mDb;
  std::unique_ptr<hostacad::HostSession> mSession;
  std::string mTranscript;
};

TEST_F(SessionTest, KeptSetIsReportedOnceAndThenUnknown) {
  // A1 answers the first selection prompt and the empty line ends the selection.
  run("TKEEP\nA1\n\n");
  ASSERT_EQ(g_result, RTNORM);
  // Taking the violations also empties the list, so the second take below sees only what
  // acedSSFree adds.
  std::vector<std::string> violations = hoststrict::takeViolations();
  ASSERT_EQ(violations.size(), 1u);
  EXPECT_NE(violations[0].find("selection set"), std::string::npos) << violations[0];
  EXPECT_NE(violations[0].find("TKEEP"), std::string::npos) << violations[0];
  // The host forgot it: freeing it later is a breach of its own.
  EXPECT_EQ(hostacad::liveSelectionSets(), 0u);
  EXPECT_EQ(acedSSFree(g_set), RTERROR);
  violations = hoststrict::takeViolations();
  ASSERT_EQ(violations.size(), 1u);
  EXPECT_NE(violations[0].find("acedSSFree"), std::string::npos) << violations[0];
}

TEST_F(SessionTest, SecondFreeIsAViolationFirstIsNot) {
  run("TFREE2\nALL\n\n");
  ASSERT_EQ(g_result, RTNORM);
  std::vector<std::string> violations = hoststrict::takeViolations();
  ASSERT_EQ(violations.size(), 1u);
  EXPECT_NE(violations[0].find("acedSSFree"), std::string::npos) << violations[0];
  EXPECT_EQ(hostacad::liveSelectionSets(), 0u);
}

// A pick-first selection left by the end of a script belongs to its drawing: a
// session given another drawing does not hand it to the next command.
TEST_F(SessionTest, PickFirstSelectionStaysWithItsDrawing) {
  run("PICKFIRST A1\n");
  std::string error;
  std::unique_ptr<AcDbDatabase> other(hostdb::readDrawingText(kDrawing, "other.json", &error));
  ASSERT_TRUE(other) << error;
  mSession->setDatabase(other.get());
  // The first drawing is gone before the next command runs, so a selection carried over would name
  // objects of a destroyed database.
  mDb.reset();
  run("TPICK\nALL\n\n");
  ASSERT_EQ(g_result, RTNORM);
  EXPECT_EQ(g_length, 1);
  // A length of 1 would also fit the old selection of A1; the echoed answer proves that the
  // command really prompted.
  EXPECT_NE(mTranscript.find("Select objects: ALL"), std::string::npos) << mTranscript;
  EXPECT_TRUE(hoststrict::takeViolations().empty());
  // The session lets go first, then mDb takes over the second drawing, so TearDown destroys it in
  // the usual order.
  mSession->setDatabase(nullptr);
  mDb = std::move(other);
}

TEST_F(SessionTest, TranscriptShowsCommandPromptAndEcho) {
  run("tkeep\na1\n\n");
  EXPECT_EQ(mTranscript, "\nCommand: tkeep\nSelect objects: a1\n1 found\nSelect objects: ");
  // tkeep never frees its set, so the violation is expected here and dropped.
  hoststrict::takeViolations();
}

}  // namespace
