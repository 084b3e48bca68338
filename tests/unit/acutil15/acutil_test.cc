// Command-line output, result buffers and status texts.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "acadstrc.h"
#include "acrx15/console.h"
#include "acutads.h"
#include "unit/acrx15/strict_fixture.h"

namespace {

using Acutil = StrictTest;
using Strings = std::vector<std::string>;

TEST_F(Acutil, PrintfWritesAnyLengthToTheCommandLineInOrder) {
  std::string sink;
  hostconsole::capture(&sink);
  std::string word(5000, 'w');
  // The * takes its width from the arguments: 11 is also the length of "Application", so no
  // padding is added and the text has 18 characters.
  int n1 = acutPrintf("\n%-*s\t%d\t%d", 11, "Application", 3, -87);
  // Two words of 5000 letters and the bar make 10001 characters, so neither the text nor the count
  // may stop at a small fixed buffer.
  int n2 = acutPrintf("%s|%s", word.c_str(), word.c_str());
  int n3 = acutPrintf("");
  // Ends the capture before sink, a local lent by pointer, goes out of scope.
  hostconsole::capture(nullptr);
  std::string first = "\nApplication\t3\t-87";
  EXPECT_EQ(sink, first + word + "|" + word);
  EXPECT_EQ(n1, static_cast<int>(first.size()));
  EXPECT_EQ(n2, 10001);
  EXPECT_EQ(n3, 0);
}

TEST_F(Acutil, ReleasingAChainGivesBackEveryRecordAndItsString) {
  resbuf* head = acutNewRb(RTSTR);
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->restype, RTSTR);
  EXPECT_EQ(head->rbnext, nullptr);
  // Comes from malloc because acutRelRb frees the string along with its record; six bytes hold
  // five letters and the terminator.
  head->resval.rstring = static_cast<char*>(std::malloc(6));
  std::strcpy(head->resval.rstring, "hello");
  head->rbnext = acutNewRb(RTENAME);
  head->rbnext->rbnext = acutNewRb(RTSTR);  // a string record without a string
  head->rbnext->rbnext->rbnext = acutNewRb(RTSHORT);
  // Counts the four records only; the string came straight from malloc.
  EXPECT_EQ(hoststrict::outstandingAllocations(), 4u);
  EXPECT_EQ(acutRelRb(head), RTNORM);
  EXPECT_EQ(hoststrict::outstandingAllocations(), 0u);
  EXPECT_EQ(acutRelRb(nullptr), RTNORM);
}

TEST_F(Acutil, ReleasingARecordTheHostNeverHandedOutIsAViolation) {
  resbuf own = {};
  own.restype = RTSHORT;
  EXPECT_EQ(acutRelRb(&own), RTERROR);
  // A chain whose tail was not handed out: the head goes back, the tail is left alone.
  resbuf* head = acutNewRb(RTSHORT);
  head->rbnext = &own;
  EXPECT_EQ(acutRelRb(head), RTERROR);
  EXPECT_EQ(hoststrict::outstandingAllocations(), 0u);
  // One message is for the lone record, the other for the same record met as the chain's tail.
  Strings expected(2, "contract violation: acutRelRb: resbuf: not a host allocation, or already given back");
  EXPECT_EQ(takeViolations(), expected);
}

TEST_F(Acutil, ARecordNotReleasedIsReportedAtCommandEnd) {
  resbuf* rb = acutNewRb(RTSHORT);
  hoststrict::commandEnded("CLEAN");
  // The message carries the name given to commandEnded and the record's restype, 5003 for RTSHORT.
  EXPECT_EQ(takeViolations(), Strings{"contract violation: CLEAN: resbuf of type 5003: not given back "
                                      "when the command returned"});
  std::free(rb);  // the host forgot it; the test gives the memory back itself
}

TEST_F(Acutil, NewRecordFault) {
  std::string error;
  // The fault is limited to restype 5005, RTSTR, so the RTSHORT request below still succeeds.
  ASSERT_TRUE(hostfault::add("acutNewRb:5005=null", &error)) << error;
  EXPECT_EQ(acutNewRb(RTSTR), nullptr);
  resbuf* rb = acutNewRb(RTSHORT);
  EXPECT_NE(rb, nullptr);
  acutRelRb(rb);
}

TEST_F(Acutil, StatusTextIsTheEnumeratorsName) {
  struct Row { int status; const char* text; };
  // The last three rows have no enumerator: 33 and 86 sit right beside the named 32 and 87, so a
  // mere range check would not do.
  const Row rows[] = {
      {0, "eOk"}, {3, "eNullObjectPointer"}, {5, "eKeyNotFound"}, {12, "eWasOpenForWrite"},
      {14, "eNotThatKindOfClass"}, {29, "eCannotScaleNonUniformly"},
      {32, "eCannotBeErasedByCaller"}, {87, "eOnLockedLayer"},
      {33, "Unknown error status"}, {-1, "Unknown error status"}, {86, "Unknown error status"},
  };
  for (const Row& row : rows)
    EXPECT_STREQ(acadErrorStatusText(static_cast<Acad::ErrorStatus>(row.status)), row.text) << row.status;
}

}  // namespace
