// What a row's message and signal say, from the wait status and cadhost's output.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "cadbatch/failure_message.h"

namespace {

using cadbatch::Outcome;

// On Linux a wait status holds the exit code in its second byte and zero in the low seven bits for
// a normal exit: exited(3) is 768. The code must lie in 0 to 255.
int exited(int status) { return status << 8; }
// A death by signal has the signal's number in the low seven bits and no exit code.
int killedBy(int signal) { return signal; }

// The outcome decides the source: a refusal or a broken rule takes its line from standard error,
// an abort prefers the transcript, and a time-out or a crash by signal ignores both texts. Many
// cases pass the full errors and transcript on purpose, so that a message from the wrong source
// shows up.
TEST(FailureMessage, EachOutcomeTakesItsLine) {
  // The warning and the blank line stand before the real error, and a second error follows it. The
  // message wanted is thus neither the first line nor the last.
  const std::string errors =
      "cadhost: warning: set/a.json: the folder sync failed\n"
      "\n"
      "cadhost: Unknown command \"CLAEN\". (script.scr line 1)\n"
      "cadhost: contract violation: second\n";
  // The trailing empty line must be skipped to reach "Failed AcDbObject::close()".
  const std::string transcript = "Command: CLEAN\n[alert] Deleting\nFailed AcDbObject::close()\n\n";
  struct Case {
    const char* name;
    Outcome outcome;
    int waitStatus;
    std::string errors, transcript, message;
  } cases[] = {
      {"done says nothing", Outcome::kDone, exited(0), errors, transcript, ""},
      {"a refusal: the first error, without cadhost's name", Outcome::kRefused, exited(1),
       errors, "", "Unknown command \"CLAEN\". (script.scr line 1)"},
      {"a rule broken: the first violation", Outcome::kRuleBroken, exited(2),
       "cadhost: contract violation: TMLEAVEOPEN: AcDbLine 7E00\ncadhost: contract violation: b\n",
       "", "contract violation: TMLEAVEOPEN: AcDbLine 7E00"},
      {"a line of a module kept as it is", Outcome::kRefused, exited(1),
       "module says no\r\n", "", "module says no"},
      {"an abort: the transcript's last line", Outcome::kAborted, exited(3), errors, transcript,
       "Failed AcDbObject::close()"},
      {"an abort with an empty transcript: the first error", Outcome::kAborted, exited(3),
       "cadhost: aborted\n", "", "aborted"},
      {"memory that ran out in a command: its line, not the transcript's", Outcome::kAborted,
       exited(3), "cadhost: a.json: out of memory during CLEAN\n", transcript,
       "a.json: out of memory during CLEAN"},
      {"a crash: the signal", Outcome::kCrashed, killedBy(SIGSEGV), errors, transcript, "SIGSEGV"},
      {"a status cadhost never gives: the first error", Outcome::kCrashed, exited(23),
       "==1==ERROR: LeakSanitizer: detected memory leaks\n", "",
       "==1==ERROR: LeakSanitizer: detected memory leaks"},
      {"a status and no error: the status", Outcome::kCrashed, exited(127), "", "",
       "exit status 127"},
      {"a time-out: the limit", Outcome::kTimedOut, killedBy(SIGKILL), errors, transcript,
       "timed out after 2.5 s"},
      {"warnings only: no message", Outcome::kRefused, exited(1),
       "cadhost: warning: one\nwarning: two\n", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The limit of 2.5 goes to every case, but it may show up in the time-out's message alone.
    EXPECT_EQ(cadbatch::failureMessage(c.outcome, c.waitStatus, 2.5, c.errors, c.transcript),
              c.message);
  }
}

// The last check matters most: 6 is SIGABRT's number on Linux, yet exited(6) is a normal exit with
// code 6 and has no signal to name.
TEST(FailureMessage, SignalNamesComeFromTheWaitStatus) {
  EXPECT_EQ(cadbatch::signalName(killedBy(SIGABRT)), "SIGABRT");
  EXPECT_EQ(cadbatch::signalName(killedBy(SIGKILL)), "SIGKILL");
  EXPECT_EQ(cadbatch::signalName(exited(0)), "");
  EXPECT_EQ(cadbatch::signalName(exited(6)), "");
}

TEST(FailureMessage, LastNonEmptyLine) {
  EXPECT_EQ(cadbatch::lastNonEmptyLine("a\nb"), "b");
  // A line of blanks, or of the CR left from a CRLF break, counts as empty, so the search goes on
  // back to "b".
  EXPECT_EQ(cadbatch::lastNonEmptyLine("a\nb\n \n\r\n"), "b");
  EXPECT_EQ(cadbatch::lastNonEmptyLine("only"), "only");
  EXPECT_EQ(cadbatch::lastNonEmptyLine("\n\n"), "");
  EXPECT_EQ(cadbatch::lastNonEmptyLine(""), "");
}

}  // namespace

namespace {

// In place, the copy's standard error is appended to the first cadhost's: only the
// copy's part tells why the copy failed.
TEST(FailureMessage, FromFilesReadsOnlyWhatFollowsTheOffset) {
  // The two files are rewritten and read again in turn, so the order of the checks matters: the
  // errors file stays the same throughout, and the transcript is replaced before the last check.
  std::string dir = ::testing::TempDir();
  std::string errorsPath = dir + "/failure_message_test.stderr";
  std::string transcriptPath = dir + "/failure_message_test.transcript";
  // Its length is the offset at which the copy's output begins.
  const std::string first = "a module's line on standard error\n";
  {
    // Binary mode keeps the bytes as they are, so the string's size is also the position in the
    // file.
    FILE* f = std::fopen(errorsPath.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(first.c_str(), f);
    std::fputs("cadhost: cannot save set/a.json: No space left on device\n", f);
    std::fclose(f);
    FILE* t = std::fopen(transcriptPath.c_str(), "wb");
    ASSERT_NE(t, nullptr);
    // No line break at the end: a last line cut short still counts as the last line.
    std::fputs("Command: CLEAN\nthe last line", t);
    std::fclose(t);
  }
  // Read from the offset, the module's line is out of sight and the copy's error comes first, with
  // the "cadhost: " in front taken off.
  EXPECT_EQ(cadbatch::failureMessageFromFiles(Outcome::kRefused, exited(1), 0, errorsPath,
                                              static_cast<long>(first.size()), transcriptPath),
            "cannot save set/a.json: No space left on device");
  // The same file from offset 0 gives the module's line, which shows that the offset alone made
  // the difference above.
  EXPECT_EQ(cadbatch::failureMessageFromFiles(Outcome::kRefused, exited(1), 0, errorsPath, 0,
                                              transcriptPath),
            "a module's line on standard error");
  EXPECT_EQ(cadbatch::failureMessageFromFiles(Outcome::kAborted, exited(3), 0, errorsPath, 0,
                                              transcriptPath),
            "the last line");
  // Files that are not there count as empty and give an empty message, not a failure.
  EXPECT_EQ(cadbatch::failureMessageFromFiles(Outcome::kRefused, exited(1), 0, dir + "/none", 0,
                                              dir + "/none"),
            "");
  // A transcript longer than the part read for its last line: its end is read.
  {
    FILE* t = std::fopen(transcriptPath.c_str(), "wb");
    ASSERT_NE(t, nullptr);
    // 5000 lines of 15 bytes make 75,000 bytes before the line that is wanted.
    for (int i = 0; i < 5000; ++i) std::fputs("Command: CLEAN\n", t);
    std::fputs("Failed AcDbObject::close()\n\n", t);
    std::fclose(t);
  }
  EXPECT_EQ(cadbatch::failureMessageFromFiles(Outcome::kAborted, exited(3), 0, errorsPath, 0,
                                              transcriptPath),
            "Failed AcDbObject::close()");
  std::remove(errorsPath.c_str());
  std::remove(transcriptPath.c_str());
}

}  // namespace
