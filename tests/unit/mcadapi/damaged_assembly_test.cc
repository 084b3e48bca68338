// A damaged assembly: the call that reads a bad value fails with a status and
// leaves its out-arguments alone; nothing crashes, and the rest stays readable.
#include <cmath>
#include <limits>

#include "acdb15/database_data.h"
#include "assembly_fixture.h"
#include "brentity.h"
#include "unit/json_text.h"

namespace {

using DamagedAssembly = AssemblyTest;

// The drawing's assembly, as the module reads it, replaced by text.
void setAssembly(AcDbDatabase* db, const std::string& text) {
  // Puts the value straight into the open database without going through the drawing reader, so
  // openDrawing must have run first.
  hjson::Value value;
  std::string error;
  ASSERT_TRUE(testjson::parse(text, &value, &error)) << error;
  // The flag is set with the value because the drawing may have been opened from "{}", which holds
  // no assembly.
  db->data()->hasAssembly = true;
  db->data()->assembly = std::move(value);
}

// The matrix must be four rows of four numbers ending in 0 0 0 1. A last row of 0 0 0 2 is refused
// too, not divided through.
TEST_F(DamagedAssembly, PositionNotAnAffineTransformFailsItsReaders) {
  struct Case {
    const char* what;
    const char* position;
  } cases[] = {
      {"last row not 0 0 0 1", "[[1,0,0,0],[0,1,0,0],[0,0,1,0],[0,0,1,1]]"},
      {"last row scaled", "[[1,0,0,0],[0,1,0,0],[0,0,1,0],[0,0,0,2]]"},
      {"three rows", "[[1,0,0,0],[0,1,0,0],[0,0,0,1]]"},
      {"five rows", "[[1,0,0,0],[0,1,0,0],[0,0,1,0],[0,0,0,1],[0,0,0,1]]"},
      {"a short row", "[[1,0,0],[0,1,0,0],[0,0,1,0],[0,0,0,1]]"},
      {"a text in a row", "[[1,0,0,\"x\"],[0,1,0,0],[0,0,1,0],[0,0,0,1]]"},
      {"a row that is a number", "[1,[0,1,0,0],[0,0,1,0],[0,0,0,1]]"},
      {"not a list", "\"identity\""},
  };
  for (const Case& c : cases) {
    openDrawing("{}");
    setAssembly(mDb, std::string(R"({ "components": [ { "name": "Arm", "position": )") +
                         c.position + R"(, "components": [ { "name": "Hand" } ] } ] })");
    Children top = topComponents();
    ASSERT_EQ(top.count, 1) << c.what;
    // Neither the identity nor anything in the cases, so a call that reset the matrix before
    // failing would be noticed.
    AcGeMatrix3d position = AcGeMatrix3d::translation(AcGeVector3d(7, 7, 7));
    const AcGeMatrix3d before = position;
    EXPECT_EQ(amiGetCompPosition(top.keys[0], position), amiFailure(kAmiBadPositionCode)) << c.what;
    EXPECT_TRUE(position.isEqualTo(before)) << c.what;
    // Its children cannot be placed either; its name still reads.
    Children arm = childrenOf(top.keys[0]);
    EXPECT_EQ(arm.status, amiFailure(kAmiBadPositionCode)) << c.what;
    EXPECT_EQ(arm.keys, nullptr);
    EXPECT_EQ(nameOf(top.keys[0]), "Arm");
    giveBack(top);
  }
}

TEST_F(DamagedAssembly, NonFiniteNumberInAPositionFails) {
  openDrawing(R"({ "assembly": { "components": [ { "name": "Arm",
      "position": [[1,0,0,0],[0,1,0,0],[0,0,1,0],[0,0,0,1]] } ] } })");
  // A file cannot hold one; a value made in memory can.
  hjson::Value& row = mDb->data()->assembly.members()[0].second.items()[0].members()[1].second.items()[1];
  row.items()[3] = hjson::Value::number(std::numeric_limits<double>::quiet_NaN());
  Children top = topComponents();
  AcGeMatrix3d position;
  EXPECT_EQ(amiGetCompPosition(top.keys[0], position), amiFailure(kAmiBadPositionCode));
  EXPECT_TRUE(position.isEqualTo(AcGeMatrix3d::kIdentity));
  giveBack(top);
}

TEST_F(DamagedAssembly, ComponentThatIsNoObjectFailsEveryReaderButKeepsItsSiblings) {
  openDrawing("{}");
  setAssembly(mDb, R"({ "components": [ 42, { "name": "Good" } ] })");
  Children top = topComponents();
  // The 42 still takes a place in the array, so Good stays at index 1.
  ASSERT_EQ(top.count, 2);
  AmiCompKey* bad = top.keys[0];
  char* name = reinterpret_cast<char*>(this);
  EXPECT_EQ(amiGetCompName(bad, name), amiFailure(kAmiNoNameCode));
  EXPECT_EQ(name, reinterpret_cast<char*>(this));
  AcGeMatrix3d position;
  EXPECT_EQ(amiGetCompPosition(bad, position), amiFailure(kAmiBadPositionCode));
  AcBrEntity* entity = nullptr;
  EXPECT_EQ(amiGetBrepFromKey(bad, entity), amiFailure(kAmiNoBrepCode));
  Children none = childrenOf(bad);
  // A component that is no object gets the code a leaf gets when its children are asked for.
  EXPECT_EQ(none.status, amiFailure(kAmiNotLeafCode));
  AmiCompDefKey* def = nullptr;
  // The definition key is still handed out; the damage shows only when the definition is read, as
  // in the leaf query below.
  ASSERT_EQ(amiGetCompDef(bad, def), 0u);
  int isLeaf = 7;
  EXPECT_EQ(amiIsCompDefLeafNode(def, isLeaf), amiFailure(kAmiNotLeafCode));
  EXPECT_EQ(isLeaf, 7);
  def->release();
  EXPECT_EQ(nameOf(top.keys[1]), "Good");
  giveBack(top);
}

TEST_F(DamagedAssembly, NameThatIsNoTextIsNoName) {
  openDrawing("{}");
  // The first name is a number and the second is missing; both end in the same code.
  setAssembly(mDb, R"({ "components": [ { "name": 5 }, { "position": [[1,0,0,0],[0,1,0,0],[0,0,1,0],[0,0,0,1]] } ] })");
  Children top = topComponents();
  ASSERT_EQ(top.count, 2);
  for (long i = 0; i < top.count; ++i) {
    char* name = nullptr;
    EXPECT_EQ(amiGetCompName(top.keys[i], name), amiFailure(kAmiNoNameCode));
    EXPECT_EQ(name, nullptr);
  }
  giveBack(top);
}

TEST_F(DamagedAssembly, ComponentsThatAreNoListMeanNoChildren) {
  openDrawing("{}");
  setAssembly(mDb, R"({ "components": [ { "name": "Box", "components": { "a": 1 } } ] })");
  Children top = topComponents();
  ASSERT_EQ(top.count, 1);
  Children box = childrenOf(top.keys[0]);
  // The member exists, so this is not the kAmiNotLeafCode of a component that has no "components"
  // at all.
  EXPECT_EQ(box.status, amiFailure(kAmiNoChildrenCode));
  AcBrEntity* entity = nullptr;
  EXPECT_EQ(amiGetBrepFromKey(top.keys[0], entity), amiFailure(kAmiNoBrepCode));
  giveBack(top);

  setAssembly(mDb, R"({ "components": 3 })");
  // The master's list follows the same rule. topComponents releases its own key, and a failed
  // query leaves no array to give back.
  EXPECT_EQ(topComponents().status, amiFailure(kAmiNoChildrenCode));
}

TEST_F(DamagedAssembly, SolidThatIsNoHandleGivesNoBrep) {
  // The drawing does hold a live solid A1, so a loose reading would find it: "A1G" starts with
  // that handle, and 161 is 0xA1 written as a number. Only a text that is a whole, nonzero
  // hexadecimal handle counts.
  const char* solids[] = {"\"\"", "\"-A1\"", "\"0\"", "\"A1G\"", "161", "\"0x41\""};
  for (const char* solid : solids) {
    openDrawing(R"({ "blocks": [ { "name": "*Model_Space", "entities": [
        { "type": "solid3d", "handle": "A1", "edges": [] } ] } ] })");
    // Each entry is spliced in as raw JSON, which is why the texts carry their own quotes and 161
    // does not.
    setAssembly(mDb, std::string(R"({ "components": [ { "name": "Pin", "solid": )") + solid + "} ] }");
    Children top = topComponents();
    AcBrEntity* entity = nullptr;
    EXPECT_EQ(amiGetBrepFromKey(top.keys[0], entity), amiFailure(kAmiNoBrepCode)) << solid;
    EXPECT_EQ(entity, nullptr);
    giveBack(top);
  }
}

}  // namespace
