// Naming elements by full subentity paths: which paths an element takes, and what
// it gives back.
#include <gtest/gtest.h>

#include <vector>

#include "acbr15/brep_entity.h"
#include "brep_test_support.h"
#include "dbents.h"

namespace {

using brtest::BrepTest;

// Checks which full subentity paths a brep or an edge accepts, what a refusal leaves in place, and
// what is carried along by getBrep, copying and assignment. The table test first puts the element
// on A2, then offers it the path of the case and reads the element back, so acceptance and an
// unchanged element after refusal are checked in one pass. The other tests cover empty elements,
// an entity the caller holds open, and the component name that faults are aimed at.
struct PathCase {
  const char* name;
  bool edge;  // an AcBrEdge, else an AcBrBrep
  // Outermost first: {"A6", "B1"} is B1 seen through the block reference A6. "0" becomes a null id
  // without a lookup, and an empty list gives a path with no ids.
  std::vector<const char*> handles;
  AcDb::SubentType type;
  // Edges count from 1: A1 has three, so 1 and 3 are taken while 0 and 4 are missing subentities.
  int index;
  AcBr::ErrorStatus expected;
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class SetSubentPath : public BrepTest, public ::testing::WithParamInterface<PathCase> {};

// A refused path leaves the element naming what it named before.
TEST_P(SetSubentPath, TakesOnlyPathsToEdgeOwners) {
  const PathCase& c = GetParam();
  AcBrBrep brep;
  AcBrEdge edge;
  // Lets both kinds of element run through the same steps; the cast gives the two branches a
  // common type.
  AcBrEntity& element = c.edge ? static_cast<AcBrEntity&>(edge) : brep;
  // No refused case names A2, so a refusal that altered the element would show in the comparison
  // at the end.
  AcDbFullSubentPath before = c.edge ? path({"A2"}, AcDb::kEdgeSubentType, 1) : path({"A2"});
  ASSERT_EQ(element.setSubentPath(before), AcBr::eOk);

  AcDbObjectIdArray ids;
  for (const char* h : c.handles)
    ids.append(std::string(h) == "0" ? AcDbObjectId::kNull : idOf(h));
  AcDbFullSubentPath wanted(ids, AcDbSubentId(c.type, c.index));
  EXPECT_EQ(element.setSubentPath(wanted), c.expected);
  EXPECT_EQ(pathOf(element), c.expected == AcBr::eOk ? wanted : before);
}

// A subentity type that does not suit the element is invalid input, while a fitting type with a
// number out of range is a missing subentity. The region A3 is accepted as a whole although it has
// no edges, and so even edge 1 of it is missing. The entity matters as well: a line is refused for
// its type and an erased solid for being erased, also when an edge is asked for.
INSTANTIATE_TEST_SUITE_P(
    Table, SetSubentPath,
    ::testing::Values(
        PathCase{"BrepOfSolid", false, {"A1"}, AcDb::kNullSubentType, 0, AcBr::eOk},
        PathCase{"BrepOfBody", false, {"A2"}, AcDb::kNullSubentType, 0, AcBr::eOk},
        PathCase{"BrepOfRegionWithoutEdges", false, {"A3"}, AcDb::kNullSubentType, 0, AcBr::eOk},
        PathCase{"BrepInsideBlockReference", false, {"A6", "B1"}, AcDb::kNullSubentType, 0,
                 AcBr::eOk},
        PathCase{"NoIds", false, {}, AcDb::kNullSubentType, 0, AcBr::eInvalidInput},
        PathCase{"NullId", false, {"0"}, AcDb::kNullSubentType, 0, AcBr::eNullObjectId},
        PathCase{"Line", false, {"A4"}, AcDb::kNullSubentType, 0, AcBr::eWrongObjectType},
        PathCase{"BlockReferenceItself", false, {"A6"}, AcDb::kNullSubentType, 0,
                 AcBr::eWrongObjectType},
        PathCase{"NoEntity", false, {"C1"}, AcDb::kNullSubentType, 0, AcBr::eWrongObjectType},
        PathCase{"ErasedSolid", false, {"A5"}, AcDb::kNullSubentType, 0, AcBr::eWasErased},
        PathCase{"BrepGivenAnEdge", false, {"A1"}, AcDb::kEdgeSubentType, 1, AcBr::eInvalidInput},
        PathCase{"FirstEdge", true, {"A1"}, AcDb::kEdgeSubentType, 1, AcBr::eOk},
        PathCase{"LastEdge", true, {"A1"}, AcDb::kEdgeSubentType, 3, AcBr::eOk},
        PathCase{"EdgeInsideBlockReference", true, {"A6", "B1"}, AcDb::kEdgeSubentType, 2,
                 AcBr::eOk},
        PathCase{"EdgeZero", true, {"A1"}, AcDb::kEdgeSubentType, 0, AcBr::eMissingSubentity},
        PathCase{"EdgePastTheLast", true, {"A1"}, AcDb::kEdgeSubentType, 4,
                 AcBr::eMissingSubentity},
        PathCase{"EdgeOfRegionWithoutEdges", true, {"A3"}, AcDb::kEdgeSubentType, 1,
                 AcBr::eMissingSubentity},
        PathCase{"EdgeOfLine", true, {"A4"}, AcDb::kEdgeSubentType, 1, AcBr::eWrongObjectType},
        PathCase{"EdgeOfErasedSolid", true, {"A5"}, AcDb::kEdgeSubentType, 1, AcBr::eWasErased},
        PathCase{"EdgeGivenNoSubentity", true, {"A1"}, AcDb::kNullSubentType, 0,
                 AcBr::eInvalidInput},
        PathCase{"EdgeGivenAFace", true, {"A1"}, AcDb::kFaceSubentType, 1, AcBr::eInvalidInput}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

TEST_F(BrepTest, AFreshElementHasNoPathAndGivesNone) {
  AcBrBrep brep;
  AcBrEdge edge;
  EXPECT_TRUE(brep.isNull());
  EXPECT_TRUE(edge.isNull());
  // Starts with a real path, so a failing getSubentPath that cleared or overwrote it would be
  // noticed.
  AcDbFullSubentPath kept = path({"A1"});
  EXPECT_EQ(brep.getSubentPath(kept), AcBr::eUninitialisedObject);
  EXPECT_EQ(kept, path({"A1"})) << "the caller's path is left alone";
  AcBrBrep whole;
  EXPECT_EQ(edge.getBrep(whole), AcBr::eUninitialisedObject);
  EXPECT_TRUE(whole.isNull());
  EXPECT_EQ(brep.setSubentPath(path({"A1"})), AcBr::eOk);
  EXPECT_FALSE(brep.isNull());
}

// The module holds the solid open for read while it names it; the check must
// neither fail on that open nor leave one of its own behind.
TEST_F(BrepTest, NamingAnEntityTheModuleHoldsOpenLeavesItsOpensAlone) {
  AcDbEntity* solid = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(solid, idOf("A1"), AcDb::kForRead), Acad::eOk);
  AcBrBrep brep;
  EXPECT_EQ(brep.setSubentPath(path({"A1"})), AcBr::eOk);
  AcBrBrepEdgeTraverser traverser;
  EXPECT_EQ(traverser.setBrep(brep), AcBr::eOk);
  // The caller's own open must still be there to close, and it has to end before the open for
  // write below can succeed.
  EXPECT_EQ(solid->close(), Acad::eOk);
  AcDbEntity* writable = nullptr;
  // An object open for read cannot be opened for write, so success here shows that setSubentPath
  // and setBrep closed whatever they opened.
  ASSERT_EQ(acdbOpenAcDbEntity(writable, idOf("A1"), AcDb::kForWrite), Acad::eOk)
      << "no read open is left over";
  EXPECT_EQ(writable->close(), Acad::eOk);
}

TEST_F(BrepTest, GetBrepNamesTheWholeOwnerWithTheSameIds) {
  AcBrEdge edge;
  ASSERT_EQ(edge.setSubentPath(path({"A6", "B1"}, AcDb::kEdgeSubentType, 2)), AcBr::eOk);
  AcBrBrep brep;
  EXPECT_EQ(edge.getBrep(brep), AcBr::eOk);
  EXPECT_EQ(pathOf(brep), path({"A6", "B1"}));
  EXPECT_EQ(pathOf(edge), path({"A6", "B1"}, AcDb::kEdgeSubentType, 2)) << "the edge stays";
  // Source and target are the same object here, and the path must survive that.
  EXPECT_EQ(brep.getBrep(brep), AcBr::eOk);
  EXPECT_EQ(pathOf(brep), path({"A6", "B1"}));
}

// What the assembly module hands out: the component's name travels with the
// representation into what is taken from it (its faults answer to it), until a
// path is set anew.
TEST_F(BrepTest, AComponentsNameTravelsWithItsRepresentation) {
  AcBrEntity* handed = hostbr::newComponentBrep(idOf("A1"), "Bolt");
  ASSERT_NE(handed, nullptr);
  EXPECT_EQ(pathOf(*handed), path({"A1"}));
  AcBrBrep brep;
  ASSERT_EQ(handed->getBrep(brep), AcBr::eOk);
  // Deleted before the path is read: brep must not depend on the entity it was taken from.
  delete handed;
  EXPECT_EQ(pathOf(brep), path({"A1"}));

  std::string error;
  // The fault is aimed at the component name and not at the handle, so whether it strikes tells
  // whether the name was carried along.
  ASSERT_TRUE(hostfault::add("getEdge:Bolt=5", &error)) << error;
  AcBrBrep copy(brep);
  AcBrBrepEdgeTraverser traverser;
  ASSERT_EQ(traverser.setBrep(copy), AcBr::eOk);
  AcBrEdge edge;
  EXPECT_EQ(traverser.getEdge(edge), 5) << "the copy kept the component";

  // The path is the same as before, so only the component name is lost. The fault stays armed for
  // Bolt, but it no longer matches and getEdge succeeds.
  ASSERT_EQ(copy.setSubentPath(path({"A1"})), AcBr::eOk);
  ASSERT_EQ(traverser.setBrep(copy), AcBr::eOk);
  EXPECT_EQ(traverser.getEdge(edge), AcBr::eOk) << "a path set anew is no component's";
}

TEST_F(BrepTest, CopiesAreIndependent) {
  AcBrBrep a = brepOf({"A1"});
  AcBrBrep b(a);
  AcBrBrep c;
  c = a;
  // Changed after both copies were made; if they shared their path with a, they would now name A2
  // too.
  ASSERT_EQ(a.setSubentPath(path({"A2"})), AcBr::eOk);
  EXPECT_EQ(pathOf(b), path({"A1"}));
  EXPECT_EQ(pathOf(c), path({"A1"}));
  // Assigning an element to itself must not clear its path.
  c = c;
  EXPECT_EQ(pathOf(c), path({"A1"}));
}

}  // namespace
