// The strict host's tracking of allocations, its command-end checks and abort.
#include <gmock/gmock.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "acrx15/app_flags.h"
#include "acrx15/console.h"
#include "rxregsvc.h"
#include "unit/acrx15/strict_fixture.h"

namespace {

using Strict = StrictTest;
using Strings = std::vector<std::string>;

// The addresses of locals serve as allocations, since tracking needs only a pointer, a kind and a
// description. After the first release the address is unknown again, so a second release gets the
// same message as a pointer that was never handed out.
TEST_F(Strict, GivingBackWhatWasNeverHandedOutOrTwiceIsAViolation) {
  int a = 0, b = 0;
  hoststrict::trackAllocation(&a, "iterator", "over block A");
  EXPECT_TRUE(hoststrict::isTracked(&a));
  EXPECT_TRUE(hoststrict::releaseAllocation(&a, "iterator", "delete"));
  EXPECT_FALSE(hoststrict::releaseAllocation(&a, "iterator", "delete"));
  EXPECT_FALSE(hoststrict::releaseAllocation(&b, "resbuf", "acutRelRb"));
  EXPECT_TRUE(hoststrict::releaseAllocation(nullptr, "resbuf", "acutRelRb"));  // like delete of null
  EXPECT_EQ(takeViolations(),
            (Strings{"contract violation: delete: iterator: not a host allocation, or already given back",
                     "contract violation: acutRelRb: resbuf: not a host allocation, or already given back"}));
}

TEST_F(Strict, GivingBackAsTheWrongKindIsAViolation) {
  int a = 0;
  hoststrict::trackAllocation(&a, "selection set", "<1 entity>");
  // The release succeeds in spite of the wrong kind and ends the tracking. The mistake is thus
  // reported here once and not again as a leftover.
  EXPECT_TRUE(hoststrict::releaseAllocation(&a, "resbuf", "acutRelRb"));
  EXPECT_EQ(takeViolations(), Strings{"contract violation: acutRelRb: selection set <1 entity>: "
                                      "given back with acutRelRb, which is not the way a "
                                      "selection set goes back"});
  EXPECT_FALSE(hoststrict::isTracked(&a));
}

// A kind described with its way back: the message names what happened and the
// right way, and the host gives the allocation back that way.
int g_givenBackRightly = 0;
// Releases under the right kind and way, so that giving the allocation back adds no second
// violation to the one already reported.
void giveBackRightly(void* p) {
  ++g_givenBackRightly;
  hoststrict::releaseAllocation(p, "test chain", "testRelease");
}

TEST_F(Strict, GivenBackTheWrongWayIsNamedAndGivenBackRightly) {
  hoststrict::describeKind("test chain", "testRelease", giveBackRightly);
  int a = 0, b = 0;
  hoststrict::trackAllocation(&a, "test chain", "of type 5005");
  EXPECT_TRUE(hoststrict::givenBackWrongly(&a, "free"));
  EXPECT_EQ(g_givenBackRightly, 1);
  EXPECT_FALSE(hoststrict::isTracked(&a));
  // False tells the caller that nothing was done with the pointer, and no violation is recorded
  // for it.
  EXPECT_FALSE(hoststrict::givenBackWrongly(&b, "free"));  // not the host's: the caller frees it
  EXPECT_EQ(takeViolations(), Strings{"contract violation: free: test chain of type 5005: "
                                      "given back with free; a test chain goes back with "
                                      "testRelease"});
}

TEST_F(Strict, LentTextIsKnownUntilUnlentAndItsRefusalQuotesIt) {
  // The quotes and the line break are there for the message below, which must show them as \" and
  // \x0A and so stay on one line.
  char text[] = "WALL \"A\"\n";
  EXPECT_EQ(hoststrict::lentAs(text), nullptr);
  hoststrict::lend(text, "the name of a symbol table record");
  hoststrict::lend(text, "the name of a symbol table record");  // again: one entry
  EXPECT_STREQ(hoststrict::lentAs(text), "the name of a symbol table record");
  hoststrict::refuseLent(text, "free");
  EXPECT_EQ(takeViolations(),
            Strings{"contract violation: free: host text \"WALL \\\"A\\\"\\x0A\" (the name of a "
                    "symbol table record): lent by the host to be read, not the module's to give "
                    "back; refused"});
  // One unlend is enough although the text was lent twice. It is needed because the text is on the
  // stack, and its address can be used again after the test.
  hoststrict::unlend(text);
  EXPECT_EQ(hoststrict::lentAs(text), nullptr);
}

TEST_F(Strict, CommandEndRunsChecksThenReportsLeftoversOnceInOrderHandedOut) {
  // Static because the check can still be called after this test has returned, and because a
  // lambda without captures can reach it. The flag keeps a repeated run in the same process from
  // adding the check twice, which would record each command twice.
  static Strings seen;
  static bool added = false;
  if (!added) {
    hoststrict::addCommandEndCheck([](const std::string& command) { seen.push_back(command); });
    added = true;
  }
  seen.clear();
  int first = 0, second = 0, third = 0;
  // Handed out as second, first, third, so that the order of the report can come only from the
  // order of tracking. The third is given back before the command ends and must not appear.
  hoststrict::trackAllocation(&second, "resbuf", "of type 5005");
  hoststrict::trackAllocation(&first, "iterator", "");
  hoststrict::trackAllocation(&third, "mcadapi key", "of Bolt");
  EXPECT_TRUE(hoststrict::releaseAllocation(&third, "mcadapi key", "amiReleaseKey"));
  EXPECT_EQ(hoststrict::outstandingAllocations(), 2u);
  hoststrict::commandEnded("TRACELIFT");
  EXPECT_EQ(seen, Strings{"TRACELIFT"});
  // Reported leftovers are no longer tracked, so the next command end runs its checks but reports
  // nothing.
  EXPECT_EQ(hoststrict::outstandingAllocations(), 0u);
  EXPECT_EQ(hoststrict::violationCount(), 2u);
  EXPECT_EQ(takeViolations(),
            (Strings{"contract violation: TRACELIFT: resbuf of type 5005: not given back when the "
                     "command returned",
                     "contract violation: TRACELIFT: iterator: not given back when the command returned"}));
  hoststrict::commandEnded("TRACELIFT");
  EXPECT_EQ(seen, (Strings{"TRACELIFT", "TRACELIFT"}));
  EXPECT_TRUE(takeViolations().empty());
}

// The list and the count are separate: taking the violations empties the list, while the count
// stays at 2 until the reset.
TEST_F(Strict, ViolationsCountUntilResetAndPrintUnlessQuiet) {
  hoststrict::violation("close", "object 1F", "closed twice");
  hoststrict::violation("close", "object 20", "closed twice");
  EXPECT_EQ(hoststrict::violationCount(), 2u);
  EXPECT_EQ(hoststrict::takeViolations().size(), 2u);
  EXPECT_EQ(hoststrict::violationCount(), 2u);  // taking them leaves the count
  EXPECT_TRUE(hoststrict::takeViolations().empty());
  hoststrict::resetViolations();
  EXPECT_EQ(hoststrict::violationCount(), 0u);

  // The fixture sets quiet, so printing has to be turned on for this one violation. The capture
  // keeps the line out of the test's own output.
  hoststrict::setQuiet(false);
  testing::internal::CaptureStderr();
  hoststrict::violation("upgradeOpen", "layer WALLS", "opened for write twice");
  std::string err = testing::internal::GetCapturedStderr();
  hoststrict::setQuiet(true);
  EXPECT_EQ(err, "contract violation: upgradeOpen: layer WALLS: opened for write twice\n");
  // Takes the violation made above, which would otherwise fail the fixture's check in TearDown.
  takeViolations();
}

TEST(StrictDeath, AbortPrintsOnTheCommandLineAndEndsAtOnceWithStatus3) {
  std::string out = testing::TempDir() + "abort_stdout.txt";
  // The statement runs in a child process, so redirecting stdout and ending the process do not
  // touch the test itself. What the child printed comes back through the file.
  EXPECT_EXIT(
      {
        if (!std::freopen(out.c_str(), "w", stdout)) std::_Exit(99);
        hostconsole::write("\nCommand: ");
        std::atexit([] { std::fputs("exit handler ran", stderr); });
        acrx_abort("Failed %s%c", "AcDbObject::close", '(');
      },
      testing::ExitedWithCode(3), testing::Not(testing::HasSubstr("exit handler ran")));
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  // The prompt was written before the abort and must not be lost in a buffer, even though the
  // process ends without running its exit handlers.
  EXPECT_EQ(text.str(), "\nCommand: Failed AcDbObject::close(");
  std::remove(out.c_str());
}

TEST(StrictDeath, NoCheckRunsAfterAbort) {
  // Quiet is off, so the empty stderr shows that setAborted silences both the check and the
  // violation. The exit status carries the child's violation count back: 0 only if nothing was
  // counted.
  EXPECT_EXIT(
      {
        hoststrict::setQuiet(false);
        int leaked = 0;
        hoststrict::trackAllocation(&leaked, "iterator", "");
        hoststrict::addCommandEndCheck([](const std::string&) { std::fputs("check ran", stderr); });
        hoststrict::setAborted();
        hoststrict::commandEnded("CLEAN");
        hoststrict::violation("close", "object 1", "closed twice");
        std::fflush(stderr);
        std::_Exit(hoststrict::violationCount() == 0 ? 0 : 1);
      },
      testing::ExitedWithCode(0), testing::IsEmpty());
}

TEST_F(Strict, ConsoleKeepsOrderAndCapturesForTests) {
  std::string sink;
  hostconsole::capture(&sink);
  hostconsole::write("\nCommand: ");
  hostconsole::write(std::string("CLEAN"));
  // The length is given, so only "xy" of "xyz" is written and 'y' becomes the last character.
  hostconsole::write("xyz", 2);
  EXPECT_EQ(hostconsole::lastWritten(), 'y');
  hostconsole::write("", 0);  // nothing written: the last character stays
  EXPECT_EQ(hostconsole::lastWritten(), 'y');
  hostconsole::write("\n");
  EXPECT_EQ(hostconsole::lastWritten(), '\n');
  // Must come before sink goes out of scope, because later writes would otherwise go to a string
  // that no longer exists.
  hostconsole::capture(nullptr);
  EXPECT_EQ(sink, "\nCommand: CLEANxy\n");
}

// Passes its arguments on as a va_list, which is the form formatv takes.
std::string format(const char* f, ...) {
  va_list args;
  va_start(args, f);
  std::string s = hostconsole::formatv(f, args);
  va_end(args);
  return s;
}

TEST_F(Strict, FormattingHasNoLengthLimit) {
  std::string big(100000, 'x');
  // The 100000 characters go far beyond a usual fixed buffer. The * takes its width, 7, from the
  // arguments, so "ab" is followed by five spaces.
  std::string s = format("<%s|%d|%-*s>", big.c_str(), -87, 7, "ab");
  EXPECT_EQ(s, "<" + big + "|-87|ab     >");
  EXPECT_EQ(format("%s", ""), "");
  EXPECT_EQ(format(nullptr), "");
}

// Each flag is kept by the module's address, so setting one must show neither in the other flag
// nor in the other module.
TEST_F(Strict, ApplicationFlagsAreKeptPerModuleUntilForgotten) {
  int appA = 0, appB = 0;
  EXPECT_FALSE(hostrx::isUnlocked(&appA));
  EXPECT_TRUE(acrxUnlockApplication(&appA));
  EXPECT_TRUE(acrxRegisterAppMDIAware(&appB));
  EXPECT_TRUE(hostrx::isUnlocked(&appA));
  EXPECT_FALSE(hostrx::isMDIAware(&appA));
  EXPECT_FALSE(hostrx::isUnlocked(&appB));
  EXPECT_TRUE(hostrx::isMDIAware(&appB));
  hostrx::forgetApp(&appA);
  EXPECT_FALSE(hostrx::isUnlocked(&appA));
  EXPECT_TRUE(hostrx::isMDIAware(&appB));
  // Leaves no flags behind under a stack address that a later test could use for its own module.
  hostrx::forgetApp(&appB);
  EXPECT_FALSE(acrxUnlockApplication(nullptr));
}

}  // namespace
