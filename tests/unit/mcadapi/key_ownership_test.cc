// What the caller owns: keys given back once through release, arrays with
// delete[], names with free. Whatever is not given back by the command's end is
// reported; a second release or a released key's use is reported, never a crash.
#include "assembly_fixture.h"
#include "brentity.h"
#include "key_registry.h"

namespace {

using KeyOwnership = AssemblyTest;
using Strings = std::vector<std::string>;

TEST_F(KeyOwnership, WhatIsNotGivenBackIsReportedAtTheCommandsEnd) {
  openDrawing(assemblyDrawing());
  Children top = topComponents();
  char* name = nullptr;
  ASSERT_EQ(amiGetCompName(top.keys[1], name), 0u);
  AmiCompDefKey* def = nullptr;
  ASSERT_EQ(amiGetCompDef(top.keys[0], def), 0u);
  for (long i = 1; i < top.count; ++i) top.keys[i]->release();
  hoststrict::commandEnded("TRACELIFT");
  EXPECT_EQ(takeViolations(),
            (Strings{"contract violation: TRACELIFT: mcadapi array of 5 components of "
                     "Designer_Assemblies: not given back when the command returned",
                     "contract violation: TRACELIFT: mcadapi key Frame: not given back when the "
                     "command returned",
                     "contract violation: TRACELIFT: mcadapi name Plate: not given back when the "
                     "command returned",
                     "contract violation: TRACELIFT: mcadapi key Frame: not given back when the "
                     "command returned"}));
  // Given back late: already reported, so no second report.
  free(name);
  def->release();
  top.keys[0]->release();
  delete[] top.keys;
}

TEST_F(KeyOwnership, SecondReleaseIsReportedAndHarmless) {
  openDrawing(assemblyDrawing());
  Children top = topComponents();
  AmiCompKey* plate = top.keys[1];
  plate->release();
  plate->release();
  EXPECT_EQ(takeViolations(), Strings{"contract violation: release: mcadapi key Plate: released twice"});
  top.keys[1] = nullptr;
  giveBack(top);
}

TEST_F(KeyOwnership, ReleasedKeyIsRefusedByEveryCall) {
  openDrawing(assemblyDrawing());
  Children top = topComponents();
  Children frame = childrenOf(top.keys[0]);
  AmiCompKey* bolt = frame.keys[0];
  AmiCompDefKey* def = nullptr;
  ASSERT_EQ(amiGetCompDef(bolt, def), 0u);
  bolt->release();
  frame.keys[0] = nullptr;
  def->release();

  const AmiStatus bad = amiFailure(kAmiBadKeyCode);
  AmiCompDefKey* outDef = nullptr;
  int isLeaf = 7;
  AcBrEntity* entity = nullptr;
  AcGeMatrix3d position;
  long count = -1;
  AmiCompKey** keys = nullptr;
  char* name = nullptr;
  EXPECT_EQ(amiGetCompDef(bolt, outDef), bad);
  EXPECT_EQ(amiIsCompDefLeafNode(def, isLeaf), bad);
  EXPECT_EQ(amiGetCompDefChildren(def, count, keys), bad);
  EXPECT_EQ(amiGetBrepFromKey(bolt, entity), bad);
  EXPECT_EQ(amiGetCompPosition(bolt, position), bad);
  EXPECT_EQ(amiGetCompChildren(bolt, count, keys), bad);
  EXPECT_EQ(amiGetCompName(bolt, name), bad);
  EXPECT_TRUE(outDef == nullptr && isLeaf == 7 && entity == nullptr && count == -1 &&
              keys == nullptr && name == nullptr);
  EXPECT_TRUE(position.isEqualTo(AcGeMatrix3d::kIdentity));
  EXPECT_EQ(takeViolations(),
            (Strings{"contract violation: amiGetCompDef: mcadapi key Bolt: released key used",
                     "contract violation: amiIsCompDefLeafNode: mcadapi key Bolt: released key used",
                     "contract violation: amiGetCompDefChildren: mcadapi key Bolt: released key used",
                     "contract violation: amiGetBrepFromKey: mcadapi key Bolt: released key used",
                     "contract violation: amiGetCompPosition: mcadapi key Bolt: released key used",
                     "contract violation: amiGetCompChildren: mcadapi key Bolt: released key used",
                     "contract violation: amiGetCompName: mcadapi key Bolt: released key used"}));
  giveBack(frame);
  giveBack(top);
}

TEST_F(KeyOwnership, NullForeignAndWrongKindKeysAreRefused) {
  openDrawing(assemblyDrawing());
  Children top = topComponents();
  const AmiStatus bad = amiFailure(kAmiBadKeyCode);
  AcGeMatrix3d position;
  EXPECT_EQ(amiGetCompPosition(nullptr, position), bad);
  EXPECT_TRUE(takeViolations().empty());  // a null key is a plain failure

  // A key this module never handed out is not looked into.
  AmiCompKey* foreign = reinterpret_cast<AmiCompKey*>(&position);
  EXPECT_EQ(amiGetCompPosition(foreign, position), bad);
  EXPECT_EQ(takeViolations(),
            Strings{"contract violation: amiGetCompPosition: mcadapi key: released key used"});

  // A definition key where a component key belongs, and the reverse.
  AmiCompDefKey* def = master();
  EXPECT_EQ(amiGetCompPosition(reinterpret_cast<AmiCompKey*>(def), position), bad);
  int isLeaf = 7;
  EXPECT_EQ(amiIsCompDefLeafNode(reinterpret_cast<AmiCompDefKey*>(top.keys[0]), isLeaf), bad);
  EXPECT_EQ(isLeaf, 7);
  // The two children queries, each given the other's kind of key.
  long count = -1;
  AmiCompKey** keys = nullptr;
  EXPECT_EQ(amiGetCompChildren(reinterpret_cast<AmiCompKey*>(def), count, keys), bad);
  EXPECT_EQ(amiGetCompDefChildren(reinterpret_cast<AmiCompDefKey*>(top.keys[0]), count, keys),
            bad);
  EXPECT_EQ(count, -1);
  EXPECT_EQ(keys, nullptr);
  def->release();
  giveBack(top);
}

TEST_F(KeyOwnership, KeyReleasedLongAgoIsStillRefusedSafely) {
  openDrawing(assemblyDrawing());
  Children top = topComponents();
  AmiCompKey* plate = top.keys[1];
  plate->release();
  top.keys[1] = nullptr;
  // Just enough later releases to push it out of the quarantine: its memory is
  // freed (after the last key is made, so no new key can take its place), and the
  // module must not look into it.
  for (size_t i = 0; i < mcadapi::kQuarantineSize; ++i) {
    AmiCompDefKey* def = nullptr;
    ASSERT_EQ(amiGetCompDef(top.keys[0], def), 0u);
    def->release();
  }
  AcGeMatrix3d position;
  EXPECT_EQ(amiGetCompPosition(plate, position), amiFailure(kAmiBadKeyCode));
  EXPECT_EQ(takeViolations(),
            Strings{"contract violation: amiGetCompPosition: mcadapi key: released key used"});
  giveBack(top);
}

}  // namespace
