// Faults on demand: a failing status is returned and changes nothing; a status of
// 0 performs the call; targets are the entity's handle or the component's name.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "acbr15/brep_entity.h"
#include "brep_test_support.h"

namespace {

using brtest::BrepTest;

// One call under a fault: its status, and whether its out-argument (the element
// or traverser it fills) was left as it was.
struct FaultCase {
  // Also becomes part of the GoogleTest name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* name;
  // An operation, an optional ":target", an optional "#N" and "=status": "getEdge:A1#2=12" makes
  // the second matching getEdge on A1 return 12.
  const char* fault;
  AcBr::ErrorStatus expected;
  // For walkEdges without a failure this has another meaning: true then says that all three edges
  // were filled.
  bool untouched;
  std::function<AcBr::ErrorStatus(BrepTest*, bool* untouched)> call;
};

// Makes GoogleTest show a case by its name instead of the bytes of the struct.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class ArmedFault : public BrepTest, public ::testing::WithParamInterface<FaultCase> {
 public:
  using BrepTest::path;
  using BrepTest::pathOf;
  // Gives the free functions below access to idOf, as the using lines do for path and pathOf.
  AcDbObjectId id(const char* handle) { return idOf(handle); }
};

// Valid only because GivesItsStatus passes its own ArmedFault fixture; the cast is not checked at
// run time.
ArmedFault* self(BrepTest* t) { return static_cast<ArmedFault*>(t); }

TEST_P(ArmedFault, GivesItsStatus) {
  const FaultCase& c = GetParam();
  std::string error;
  // Armed before the call, so the preparing steps inside the called function run under the fault
  // too. They expect success because the faults used with them name another operation.
  ASSERT_TRUE(hostfault::add(c.fault, &error)) << error;
  bool untouched = false;
  EXPECT_EQ(c.call(this, &untouched), c.expected);
  EXPECT_EQ(untouched, c.untouched);
}

AcBr::ErrorStatus setPath(BrepTest* t, bool* untouched) {
  AcBrBrep brep;
  // B1 is reached through the block reference A6. A fault on B1 strikes and one on A6 does not:
  // the last id of the path is the target.
  AcBr::ErrorStatus es = brep.setSubentPath(self(t)->path({"A6", "B1"}));
  *untouched = brep.isNull();
  return es;
}

AcBr::ErrorStatus setComponentPath(BrepTest* t, bool* untouched) {
  AcBrEntity* handed = hostbr::newComponentBrep(self(t)->id("A1"), "Bolt");
  // The entity starts on A1 and is asked for A2, so a path still equal to A1's shows that the
  // refused call changed nothing. The caller owns the entity and deletes it.
  AcBr::ErrorStatus es = handed->setSubentPath(self(t)->path({"A2"}));
  *untouched = self(t)->pathOf(*handed) == self(t)->path({"A1"});
  delete handed;
  return es;
}

AcBr::ErrorStatus getBrepOfEdge(BrepTest* t, bool* untouched) {
  AcBrEdge edge;
  EXPECT_EQ(edge.setSubentPath(self(t)->path({"A1"}, AcDb::kEdgeSubentType, 2)), AcBr::eOk);
  AcBrBrep brep;
  AcBr::ErrorStatus es = edge.getBrep(brep);
  *untouched = brep.isNull();
  return es;
}

AcBr::ErrorStatus getComponentBrep(BrepTest* t, bool* untouched) {
  AcBrEntity* handed = hostbr::newComponentBrep(self(t)->id("A2"), "Nut");
  AcBrBrep brep;
  AcBr::ErrorStatus es = handed->getBrep(brep);
  delete handed;
  *untouched = brep.isNull();
  return es;
}

AcBr::ErrorStatus startWalk(BrepTest* t, bool* untouched) {
  AcBrBrep brep;
  EXPECT_EQ(brep.setSubentPath(self(t)->path({"A1"})), AcBr::eOk);
  AcBrBrepEdgeTraverser traverser;
  // A fresh traverser is already done, and a refused setBrep leaves it so. After a success it
  // stands on the first of A1's edges and is not done.
  AcBr::ErrorStatus es = traverser.setBrep(brep);
  *untouched = traverser.done();
  return es;
}

// Walks the three edges of A1: the status of the first failing getEdge (0 when
// none), and whether the edge it failed on still names the edge before.
AcBr::ErrorStatus walkEdges(BrepTest* t, bool* untouched) {
  AcBrBrep brep;
  EXPECT_EQ(brep.setSubentPath(self(t)->path({"A1"})), AcBr::eOk);
  AcBrBrepEdgeTraverser traverser;
  EXPECT_EQ(traverser.setBrep(brep), AcBr::eOk);
  AcBrEdge edge;
  AcBr::ErrorStatus first = AcBr::eOk;
  int filled = 0;
  // The walk moves on even after a failed getEdge, so a single fault does not end it; i is the
  // number of the current edge, from 1.
  for (int i = 1; !traverser.done(); ++i, traverser.next()) {
    AcBr::ErrorStatus es = traverser.getEdge(edge);
    if (es == AcBr::eOk) {
      ++filled;
      continue;
    }
    // Only the first failure is judged. If edge 3 fails, the element must still name edge 2, which
    // is i - 1; if edge 1 fails, nothing was filled before and it must be null.
    if (first == AcBr::eOk) {
      first = es;
      *untouched = i == 1 ? edge.isNull()
                          : self(t)->pathOf(edge) ==
                                self(t)->path({"A1"}, AcDb::kEdgeSubentType, i - 1);
    }
  }
  // Without a failure the flag reports a full walk, which shows that "getEdge#2=0" still performs
  // the second call.
  if (first == AcBr::eOk) *untouched = filled == 3;
  return first;
}

// Targets match in any case ("bolt" for Bolt, "a1" for A1), and a status may be decimal, negative
// or hexadecimal. 0x90600000 is too large for a 32-bit int, so the expected value is converted
// from unsigned to give the same bits.
INSTANTIATE_TEST_SUITE_P(
    Table, ArmedFault,
    ::testing::Values(
        FaultCase{"SetSubentPathOnLastId", "setSubentPath:B1=5", AcBr::ErrorStatus(5), true,
                  setPath},
        FaultCase{"SetSubentPathOtherTarget", "setSubentPath:A6=5", AcBr::eOk, false, setPath},
        FaultCase{"SetSubentPathOnComponent", "setSubentPath:bolt=9", AcBr::ErrorStatus(9), true,
                  setComponentPath},
        FaultCase{"SetSubentPathZeroPerforms", "setSubentPath=0", AcBr::eOk, false, setPath},
        FaultCase{"GetBrepOnHandle", "getBrep:a1=6", AcBr::ErrorStatus(6), true, getBrepOfEdge},
        FaultCase{"GetBrepOnComponent", "getBrep:Nut=0x7", AcBr::ErrorStatus(7), true,
                  getComponentBrep},
        FaultCase{"GetBrepNegative", "getBrep=-2", AcBr::ErrorStatus(-2), true, getBrepOfEdge},
        FaultCase{"SetBrep", "setBrep:A1=3001", AcBr::eUninitialisedObject, true, startWalk},
        FaultCase{"SetBrepZeroPerforms", "setBrep:A1=0", AcBr::eOk, false, startWalk},
        FaultCase{"GetEdgeFirst", "getEdge=11", AcBr::ErrorStatus(11), true, walkEdges},
        FaultCase{"GetEdgeSecondOnly", "getEdge:A1#2=12", AcBr::ErrorStatus(12), true, walkEdges},
        FaultCase{"GetEdgeHighBit", "getEdge#3=0x90600000", AcBr::ErrorStatus(int(0x90600000u)),
                  true, walkEdges},
        FaultCase{"GetEdgeZeroPerforms", "getEdge#2=0", AcBr::eOk, true, walkEdges}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// #N counts the calls that match: with only the second edge failing, the walk
// goes on and fills the other two.
TEST_F(BrepTest, OnlyTheNthEdgeFails) {
  std::string error;
  ASSERT_TRUE(hostfault::add("getEdge#2=12", &error)) << error;
  AcBrBrepEdgeTraverser traverser;
  ASSERT_EQ(traverser.setBrep(brepOf({"A1"})), AcBr::eOk);
  std::vector<int> statuses;
  AcBrEdge edge;
  for (; !traverser.done(); traverser.next()) statuses.push_back(traverser.getEdge(edge));
  EXPECT_EQ(statuses, (std::vector<int>{0, 12, 0}));
  // The last successful call decides what the element names, so the failure in the middle leaves
  // no trace.
  EXPECT_EQ(pathOf(edge), path({"A1"}, AcDb::kEdgeSubentType, 3));
}

// The real program knows the library's faults before any module loads.
TEST(BrepFaultCatalogue, CadhostListsTheFourOperations) {
  std::string command = std::string(HOST_BIN_DIR) + "/cadhost --help-faults 2>&1";
  FILE* out = popen(command.c_str(), "r");
  ASSERT_NE(out, nullptr);
  std::string text;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, out)) > 0) text.append(buffer, n);
  // Zero means that the program ran and ended with status 0; its error output was joined to the
  // text and is shown otherwise.
  EXPECT_EQ(pclose(out), 0) << text;
  for (const char* op : {"setSubentPath", "getBrep", "setBrep", "getEdge"}) {
    bool listed = false;
    size_t at = 0;
    // A name counts only at the start of a line that also holds " acbr15 "; after any other hit
    // the search goes on from the end of that line. On a last line without a line break that end
    // is npos, from which nothing is found, so the loop stops.
    while (!listed && (at = text.find(op, at)) != std::string::npos) {
      size_t end = text.find('\n', at);
      std::string line = text.substr(at, end == std::string::npos ? end : end - at);
      listed = (at == 0 || text[at - 1] == '\n') && line.find(" acbr15 ") != std::string::npos;
      at = end;
    }
    EXPECT_TRUE(listed) << op << " missing from:\n" << text;
  }
}

}  // namespace
