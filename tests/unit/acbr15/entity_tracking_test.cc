// Elements made with new are host allocations: each must be deleted once before
// the command returns; elements on the stack are the module's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "acbr15/brep_entity.h"
#include "brep_test_support.h"

namespace {

using brtest::BrepTest;

TEST_F(BrepTest, ALeakedElementIsReportedWhenTheCommandReturns) {
  AcBrBrep* brep = new AcBrBrep;
  ASSERT_EQ(brep->setSubentPath(path({"A6", "B1"})), AcBr::eOk);
  AcBrEdge* edge = new AcBrEdge;
  AcBrEntity* component = hostbr::newComponentBrep(idOf("A1"), "Bolt");
  EXPECT_EQ(hoststrict::outstandingAllocations(), 3u);
  hoststrict::commandEnded("TRACELIFT");
  EXPECT_EQ(taken(),
            (std::vector<std::string>{
                "contract violation: TRACELIFT: boundary representation entity AcBrBrep A6/B1: "
                "not given back when the command returned",
                "contract violation: TRACELIFT: boundary representation entity AcBrEdge (no "
                "path): not given back when the command returned",
                "contract violation: TRACELIFT: boundary representation entity AcBrBrep A1, "
                "component \"Bolt\": not given back when the command returned"}));
  // Given back late: no second report.
  delete brep;
  delete edge;
  delete component;
  EXPECT_EQ(taken(), std::vector<std::string>{});
}

TEST_F(BrepTest, ElementsOnTheStackAreNotHostAllocations) {
  AcBrBrep brep = brepOf({"A1"});
  AcBrBrepEdgeTraverser traverser;
  ASSERT_EQ(traverser.setBrep(brep), AcBr::eOk);
  AcBrEdge edge;
  ASSERT_EQ(traverser.getEdge(edge), AcBr::eOk);
  AcBrEdge copy(edge);
  EXPECT_EQ(hoststrict::outstandingAllocations(), 0u);
}

// A second delete is reported and frees nothing twice; the sanitizer run shows
// that no freed memory is touched. The assembly module's entities come as
// AcBrEntity, and go back through that type.
TEST_F(BrepTest, ASecondDeleteIsReportedAndHarmless) {
  AcBrBrep* brep = new AcBrBrep;
  ASSERT_EQ(brep->setSubentPath(path({"A1"})), AcBr::eOk);
  delete brep;
  EXPECT_EQ(taken(), std::vector<std::string>{});
  delete brep;
  delete brep;
  const std::string twice =
      "contract violation: delete: boundary representation entity AcBrBrep A1: delete of an "
      "entity already deleted";
  EXPECT_EQ(taken(), (std::vector<std::string>{twice, twice}));

  AcBrEntity* handed = hostbr::newComponentBrep(idOf("A2"), "Nut");
  delete handed;
  delete handed;
  EXPECT_EQ(taken(), (std::vector<std::string>{
                         "contract violation: delete: boundary representation entity AcBrBrep "
                         "A2, component \"Nut\": delete of an entity already deleted"}));
  EXPECT_EQ(hoststrict::outstandingAllocations(), 0u);
}

TEST_F(BrepTest, ADeletedElementRefusesUse) {
  AcBrEdge* edge = new AcBrEdge;
  ASSERT_EQ(edge->setSubentPath(path({"A1"}, AcDb::kEdgeSubentType, 1)), AcBr::eOk);
  delete edge;
  EXPECT_EQ(edge->setSubentPath(path({"A1"}, AcDb::kEdgeSubentType, 2)), AcBr::eNullObjectPointer);
  AcDbFullSubentPath p;
  EXPECT_EQ(edge->getSubentPath(p), AcBr::eNullObjectPointer);
  EXPECT_EQ(p, AcDbFullSubentPath());
  std::vector<std::string> v = taken();
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0],
            "contract violation: setSubentPath: boundary representation entity deleted AcBrEdge "
            "A1 edge 1: use of an entity already deleted");
}

// The memory stays its owner's, and out of the quarantine: deleting it again is the
// same fault, and freeing it afterwards is no double free.
TEST_F(BrepTest, DeletingMemoryTheHostDidNotHandOutFreesNothing) {
  void* foreign = std::malloc(sizeof(AcBrBrep));
  void* volatile unknown = foreign;  // hides from the compiler that it is no element
  AcBrEntity::operator delete(unknown);
  AcBrEntity::operator delete(unknown);
  const std::string notHanded =
      "contract violation: delete: boundary representation entity: not a host allocation, or "
      "already given back";
  EXPECT_EQ(taken(), (std::vector<std::string>{notHanded, notHanded}));
  std::free(foreign);
}

// Past the quarantine's bound the oldest deleted elements give their memory back;
// the sanitizer run shows that nothing is lost or freed twice.
TEST_F(BrepTest, ManyDeletesStayBounded) {
  for (int i = 0; i < 70000; ++i) delete new AcBrEdge;
  EXPECT_EQ(hoststrict::outstandingAllocations(), 0u);
}

}  // namespace
