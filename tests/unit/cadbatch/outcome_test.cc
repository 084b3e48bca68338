// How a wait status maps to a row's outcome and exit column: only reached whole by
// runs that make cadhost end each way.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "cadbatch/outcome.h"

namespace {

using cadbatch::Outcome;

// A wait status holds the exit code in its second byte, and a zero low byte means a normal exit:
// exited(3) is 768.
int exited(int status) { return status << 8; }
// Death by a signal puts its number in the low seven bits, so SIGKILL is plain 9 and its exit
// column reads -9.
int killedBy(int signal) { return signal; }

TEST(Outcome, EachWaitStatusGivesItsOutcomeAndExit) {
  // The time-out flag outranks the status for the outcome but does not reach the exit column: the
  // last case is kTimedOut with exit 0. Exits 0 to 3 have outcomes of their own; the other codes
  // tried count as crashes.
  struct Case {
    const char* name;
    int waitStatus;
    bool timedOut;
    Outcome outcome;
    int exit;
  } cases[] = {
      {"exit 0", exited(0), false, Outcome::kDone, 0},
      {"exit 1: refused", exited(1), false, Outcome::kRefused, 1},
      {"exit 2: a host rule broken", exited(2), false, Outcome::kRuleBroken, 2},
      {"exit 3: aborted", exited(3), false, Outcome::kAborted, 3},
      {"exit 4: no status of cadhost", exited(4), false, Outcome::kCrashed, 4},
      {"a sanitizer's 23", exited(23), false, Outcome::kCrashed, 23},
      {"a failed exec's 127", exited(127), false, Outcome::kCrashed, 127},
      {"SIGSEGV", killedBy(SIGSEGV), false, Outcome::kCrashed, -SIGSEGV},
      {"SIGABRT", killedBy(SIGABRT), false, Outcome::kCrashed, -SIGABRT},
      {"SIGKILL from outside", killedBy(SIGKILL), false, Outcome::kCrashed, -SIGKILL},
      {"ended by the time-out", killedBy(SIGKILL), true, Outcome::kTimedOut, -SIGKILL},
      {"out of time, though it exited", exited(0), true, Outcome::kTimedOut, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(cadbatch::outcomeFromWaitStatus(c.waitStatus, c.timedOut), c.outcome);
    EXPECT_EQ(cadbatch::exitFromWaitStatus(c.waitStatus), c.exit);
  }
}

TEST(Outcome, NamesReadBack) {
  // The cast needs the outcomes numbered from 0 to kOutcomeCount - 1 without gaps.
  for (int i = 0; i < cadbatch::kOutcomeCount; ++i) {
    Outcome outcome = static_cast<Outcome>(i), read = Outcome::kDone;
    ASSERT_TRUE(cadbatch::outcomeFromName(cadbatch::outcomeName(outcome), &read));
    EXPECT_EQ(read, outcome);
  }
  EXPECT_STREQ(cadbatch::outcomeName(Outcome::kRuleBroken), "rule broken");
  EXPECT_STREQ(cadbatch::outcomeName(Outcome::kTimedOut), "timed out");
  // A value that none of the refused names spells, so the last check shows the output is left
  // alone on failure. Case, hyphen and trailing space each spoil a match.
  Outcome read = Outcome::kAborted;
  for (const char* name : {"", "Done", "rule-broken", "timed out "})
    EXPECT_FALSE(cadbatch::outcomeFromName(name, &read)) << name;
  EXPECT_EQ(read, Outcome::kAborted);
}

}  // namespace
