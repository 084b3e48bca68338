// Walking a drawing's assembly through the eight calls: definitions, children,
// leaves and sub-assemblies, names, composed positions and the solids' entities.
#include <cstring>

#include "assembly_fixture.h"
#include "brbrep.h"
#include "dbsubeid.h"
#include "gepnt3d.h"

namespace {

using AssemblyWalk = AssemblyTest;

// In these matrices a point is a column vector, so the fourth column of the first three rows is
// where the component's own origin lands.
AcGePoint3d originOf(const AcGeMatrix3d& m) { return AcGePoint3d(m(0, 3), m(1, 3), m(2, 3)); }

// Order matters beyond this test: the other tests pick components by index, so Frame is 0, Plate
// 1, Ghost 2, Lost 3 and Gone 4.
TEST_F(AssemblyWalk, TopComponentsComeInFileOrderWithTheirNames) {
  openDrawing(assemblyDrawing());
  Children top = topComponents();
  ASSERT_EQ(top.status, 0u);
  ASSERT_EQ(top.count, 5);
  const char* expected[] = {"Frame", "Plate", "Ghost", "Lost", "Gone"};
  for (long i = 0; i < top.count; ++i) EXPECT_EQ(nameOf(top.keys[i]), expected[i]) << i;
  giveBack(top);
}

TEST_F(AssemblyWalk, LeafAndSubAssemblyTellApart) {
  openDrawing(assemblyDrawing());
  AmiCompDefKey* def = master();
  // Starts at 7 so that the 0 expected below must have been written by the call and cannot be a
  // leftover.
  int isLeaf = 7;
  EXPECT_EQ(amiIsCompDefLeafNode(def, isLeaf), 0u);
  EXPECT_EQ(isLeaf, 0);  // the master holds the assembly
  def->release();

  Children top = topComponents();
  // Indexes inside Frame follow the file as well: 0 is Bolt, 1 is Nut.
  Children frame = childrenOf(top.keys[0]);
  ASSERT_EQ(frame.count, 2);
  struct Case {
    AmiCompKey* key;
    int leaf;
  } cases[] = {{top.keys[0], 0}, {frame.keys[0], 1}, {frame.keys[1], 0}, {top.keys[2], 1}};
  for (const Case& c : cases) {
    AmiCompDefKey* compDef = nullptr;
    ASSERT_EQ(amiGetCompDef(c.key, compDef), 0u);
    isLeaf = 7;
    EXPECT_EQ(amiIsCompDefLeafNode(compDef, isLeaf), 0u);
    // A leaf may be reported with any nonzero value, so both sides are reduced to true or false
    // before they are compared.
    EXPECT_EQ(isLeaf != 0, c.leaf != 0) << nameOf(c.key);
    compDef->release();
  }
  giveBack(frame);
  giveBack(top);
}

TEST_F(AssemblyWalk, PositionIsTheProductFromTheTopDown) {
  openDrawing(assemblyDrawing());
  Children top = topComponents();
  AcGeMatrix3d position;
  ASSERT_EQ(amiGetCompPosition(top.keys[0], position), 0u);
  EXPECT_TRUE(originOf(position).isEqualTo(AcGePoint3d(10, 0, 0)));

  // Bolt: Frame's quarter turn and move applied to Bolt's +5 in Y gives (5, 0, 0);
  // the product taken the other way round would give (0, 15, 0).
  Children frame = childrenOf(top.keys[0]);
  // Step by step: the quarter turn takes Bolt's (0, 5, 0) to (-5, 0, 0), and Frame's move of 10 in
  // X brings that to (5, 0, 0).
  ASSERT_EQ(amiGetCompPosition(frame.keys[0], position), 0u);
  EXPECT_TRUE(originOf(position).isEqualTo(AcGePoint3d(5, 0, 0)));
  // The origin alone would not show that the rotation is handed down too, so one entry of the
  // turned X axis is read as well.
  EXPECT_NEAR(position(1, 0), 1, 1e-12);  // the X axis turned onto Y

  // A component without a position sits where its parent does.
  ASSERT_EQ(amiGetCompPosition(frame.keys[1], position), 0u);
  EXPECT_TRUE(originOf(position).isEqualTo(AcGePoint3d(10, 0, 0)));
  ASSERT_EQ(amiGetCompPosition(top.keys[1], position), 0u);
  // The matrix still held Nut's placement, so the identity here was written by the call. Plate has
  // no position and nothing above it that moves it.
  EXPECT_TRUE(position.isEqualTo(AcGeMatrix3d::kIdentity));
  giveBack(frame);
  giveBack(top);
}

// A definition key taken from a placed component still knows that placement: Bolt reached through
// Frame's definition sits at (5, 0, 0), not at its own (0, 5, 0).
TEST_F(AssemblyWalk, DefinitionChildrenArePlacedAsTheComponentsChildren) {
  openDrawing(assemblyDrawing());
  Children top = topComponents();
  AmiCompDefKey* frameDef = nullptr;
  ASSERT_EQ(amiGetCompDef(top.keys[0], frameDef), 0u);
  Children viaDef;
  ASSERT_EQ(amiGetCompDefChildren(frameDef, viaDef.count, viaDef.keys), 0u);
  // The children's keys stand on their own; they are named and placed below after the definition
  // key they came from has been released.
  frameDef->release();
  ASSERT_EQ(viaDef.count, 2);
  EXPECT_EQ(nameOf(viaDef.keys[0]), "Bolt");
  AcGeMatrix3d position;
  ASSERT_EQ(amiGetCompPosition(viaDef.keys[0], position), 0u);
  EXPECT_TRUE(originOf(position).isEqualTo(AcGePoint3d(5, 0, 0)));
  giveBack(viaDef);
  giveBack(top);
}

// An empty list inside a component is a success with count 0 and an array that must still be given
// back. An empty list at the top of the assembly is a failure instead, see
// DrawingWithoutComponentsHasNoChildren.
TEST_F(AssemblyWalk, SubAssemblyWithoutComponentsGivesARealEmptyArray) {
  openDrawing(assemblyDrawing());
  Children top = topComponents();
  Children frame = childrenOf(top.keys[0]);
  Children nut = childrenOf(frame.keys[1]);
  EXPECT_EQ(nut.status, 0u);
  EXPECT_EQ(nut.count, 0);
  EXPECT_NE(nut.keys, nullptr);
  giveBack(nut);
  giveBack(frame);
  giveBack(top);
}

TEST_F(AssemblyWalk, ChildrenOfALeafAreRefused) {
  openDrawing(assemblyDrawing());
  Children top = topComponents();
  // An address that is only compared and never followed. Because plate holds it, plate must not go
  // to giveBack, which would call delete[] on it.
  AmiCompKey** untouched = reinterpret_cast<AmiCompKey**>(&top);
  Children plate;
  plate.keys = untouched;
  // Plate is a leaf, and kAmiNotLeafCode is the code a leaf gets when asked for children.
  EXPECT_EQ(amiGetCompChildren(top.keys[1], plate.count, plate.keys), amiFailure(kAmiNotLeafCode));
  EXPECT_EQ(plate.keys, untouched);
  EXPECT_EQ(plate.count, -1);
  giveBack(top);
}

TEST_F(AssemblyWalk, BrepOfALeafNamesItsSolidLast) {
  openDrawing(assemblyDrawing());
  Children top = topComponents();
  Children frame = childrenOf(top.keys[0]);
  // Plate writes its handle in lower case, and both spellings must lead to the same entity, 0xA1.
  for (AmiCompKey* leaf : {frame.keys[0], top.keys[1]}) {  // Bolt, and Plate's "a1"
    AcBrEntity* entity = nullptr;
    ASSERT_EQ(amiGetBrepFromKey(leaf, entity), 0u);
    ASSERT_NE(entity, nullptr);
    AcBrBrep brep;
    EXPECT_EQ(entity->getBrep(brep), AcBr::eOk);
    AcDbFullSubentPath path;
    EXPECT_EQ(brep.getSubentPath(path), AcBr::eOk);
    // Has to stop the test when it fails: with an empty path the index below would be -1.
    ASSERT_GT(path.objectIds().length(), 0);
    EXPECT_EQ(path.objectIds()[path.objectIds().length() - 1], idOf(0xA1));
    // The entity belongs to the caller and is given back with delete, not with a release call as
    // keys are.
    delete entity;
  }
  giveBack(frame);
  giveBack(top);
}

TEST_F(AssemblyWalk, NoBrepWithoutALiveSolidOfALeaf) {
  openDrawing(assemblyDrawing());
  Children top = topComponents();
  AcBrEntity* const marker = reinterpret_cast<AcBrEntity*>(&top);
  // Frame (a sub-assembly, though it names a live solid), Ghost (no solid), Lost (no
  // such handle), Gone (erased).
  for (long i : {0L, 2L, 3L, 4L}) {
    AcBrEntity* entity = marker;
    EXPECT_EQ(amiGetBrepFromKey(top.keys[i], entity), amiFailure(kAmiNoBrepCode)) << i;
    EXPECT_EQ(entity, marker);
  }
  AmiCompDefKey* def = master();
  AcBrEntity* entity = marker;
  // The same call also takes a definition key; the master has no solid to offer and fails with the
  // code the components get.
  EXPECT_EQ(amiGetBrepFromKey(def, entity), amiFailure(kAmiNoBrepCode));
  def->release();
  giveBack(top);
}

TEST_F(AssemblyWalk, DrawingWithoutComponentsHasNoChildren) {
  // No assembly, an assembly without a list and an empty list are treated alike: the master key is
  // still handed out, and only the children query fails.
  const char* drawings[] = {
      "{}",
      R"({ "assembly": {} })",
      R"({ "assembly": { "components": [] } })",
  };
  for (const char* text : drawings) {
    openDrawing(text);
    AmiCompDefKey* def = master();
    ASSERT_NE(def, nullptr) << text;
    long count = -1;
    AmiCompKey** marker = reinterpret_cast<AmiCompKey**>(&count);
    AmiCompKey** children = marker;
    EXPECT_EQ(amiGetCompDefChildren(def, count, children), amiFailure(kAmiNoChildrenCode)) << text;
    EXPECT_EQ(children, marker);
    EXPECT_EQ(count, -1);
    def->release();
  }
}

TEST_F(AssemblyWalk, MasterDefinitionByNameAndDatabase) {
  openDrawing(assemblyDrawing());
  AmiCompDefKey* const marker = reinterpret_cast<AmiCompDefKey*>(this);
  AmiCompDefKey* key = marker;
  // The name must match exactly, including case, and a null name is refused with the same code as
  // a wrong one.
  EXPECT_EQ(amiGetMasterCompDef(key, nullptr, "Other"), amiFailure(kAmiNoMasterCode));
  EXPECT_EQ(amiGetMasterCompDef(key, nullptr, "designer_assemblies"), amiFailure(kAmiNoMasterCode));
  EXPECT_EQ(amiGetMasterCompDef(key, nullptr, nullptr), amiFailure(kAmiNoMasterCode));
  EXPECT_EQ(key, marker);

  // A database given by the caller is read even when it is not the working one.
  s_pServices->setWorkingDatabase(nullptr);
  // With a null database argument the working one is used, so with neither there is a failure of
  // its own, separate from the wrong name.
  EXPECT_EQ(amiGetMasterCompDef(key, nullptr, "Designer_Assemblies"), amiFailure(kAmiNoDatabaseCode));
  EXPECT_EQ(key, marker);
  ASSERT_EQ(amiGetMasterCompDef(key, mDb, "Designer_Assemblies"), 0u);
  long count = 0;
  AmiCompKey** children = nullptr;
  EXPECT_EQ(amiGetCompDefChildren(key, count, children), 0u);
  EXPECT_EQ(count, 5);
  key->release();
  // Wrapped only so that giveBack can release the five keys and the array.
  Children c{count, children, 0};
  giveBack(c);
}

}  // namespace
