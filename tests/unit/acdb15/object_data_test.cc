// Extended data per application, and ids that outlive erasure or name nothing.
#include <gtest/gtest.h>

#include <cstring>

#include "acutads.h"
#include "db_test_support.h"
#include "dbents.h"
#include "dbsymtb.h"

namespace {

using ObjectDataTest = dbtest::StrictTest;

// Two applications on one line; TWO's group has one value of each numeric kind, with 70000 too
// large for 16 bits.
const char* const kLine = R"({ "blocks": [ { "name": "*Model_Space", "entities": [
  { "type": "line", "handle": "71",
    "xdata": [[1001, "ONE"], [1000, "a"], [1001, "TWO"], [1070, 2], [1071, 70000],
              [1040, 0.5], [1010, [1, 2, 3]]] } ] } ] })";

// Builds a chain in the order given; tail points at the link to fill next, so the first item needs
// no special case. Code 1070 gets 9 and ignores its text, which may be null; any other code is
// taken as a string and gets a copy that acutRelRb frees.
resbuf* chain(std::initializer_list<std::pair<int, const char*>> items) {
  resbuf* head = nullptr;
  resbuf** tail = &head;
  for (const auto& item : items) {
    resbuf* rb = acutNewRb(item.first);
    if (item.first == 1070) rb->resval.rint = 9;
    else rb->resval.rstring = strdup(item.second);
    *tail = rb;
    tail = &rb->rbnext;
  }
  return head;
}

// Only walks the chain, which stays the caller's; a null chain gives an empty list.
std::vector<int> codes(const resbuf* rb) {
  std::vector<int> out;
  for (; rb; rb = rb->rbnext) out.push_back(rb->restype);
  return out;
}

TEST_F(ObjectDataTest, ExtendedDataIsKeptPerApplication) {
  load(kLine);
  AcDbObject* line = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(line, idOf("71"), AcDb::kForWrite), Acad::eOk);
  // Asked for in lower case: application names match in any case.
  resbuf* two = line->xData("two");
  EXPECT_EQ(codes(two), (std::vector<int>{1001, 1070, 1071, 1040, 1010}));
  // Stops the test on a short chain, before the lines below follow its links.
  ASSERT_EQ(codes(two).size(), 5u);
  EXPECT_EQ(two->rbnext->resval.rint, 2);
  EXPECT_EQ(two->rbnext->rbnext->resval.rlong, 70000);
  EXPECT_EQ(two->rbnext->rbnext->rbnext->resval.rreal, 0.5);
  EXPECT_EQ(two->rbnext->rbnext->rbnext->rbnext->resval.rpoint[2], 3);
  acutRelRb(two);

  // Replaces ONE's group, removes TWO's (a name with no data), adds THREE's.
  resbuf* change = chain({{1001, "ONE"}, {1070, nullptr}, {1001, "TWO"}, {1001, "THREE"},
                          {1000, "c"}});
  EXPECT_EQ(line->setXData(change), Acad::eOk);
  // The chain can be freed at once, as the line keeps its own copy; the reads below rely on that.
  acutRelRb(change);
  resbuf* all = line->xData();
  // ONE keeps its place with its new value, TWO is gone with its name, and THREE comes last.
  EXPECT_EQ(codes(all), (std::vector<int>{1001, 1070, 1001, 1000}));
  acutRelRb(all);
  EXPECT_EQ(line->xData("TWO"), nullptr);
  line->close();
  EXPECT_NE(save().find("[1001, \"THREE\"],\n            [1000, \"c\"]"), std::string::npos)
      << save();
}

// Extended data belongs to its object alone: objects made and deleted in turns
// (so that new ones take the memory of old ones) never see another's data, and
// each keeps its own through the others' deletion.
TEST_F(ObjectDataTest, ExtendedDataGoesWithItsObject) {
  std::vector<AcDbLine*> kept;
  // Even rounds delete their line and odd rounds keep it, so 100 lines stay alive among 100
  // deletions. The line of round 1 may get the memory of round 0's and must still start without
  // data.
  for (int round = 0; round < 200; ++round) {
    AcDbLine* fresh = new AcDbLine;
    EXPECT_EQ(fresh->xData(), nullptr) << round;
    resbuf* data = chain({{1001, "APP"}, {1000, (round % 2) ? "odd" : "even"}});
    ASSERT_EQ(fresh->setXData(data), Acad::eOk);
    acutRelRb(data);
    if (round % 2) kept.push_back(fresh);
    else delete fresh;
  }
  // Each line is deleted right after its check, so later ones are read with the earlier ones
  // already gone.
  for (AcDbLine* line : kept) {
    resbuf* back = line->xData("APP");
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->rbnext->resval.rstring, "odd");
    acutRelRb(back);
    delete line;
  }
  AcDbLine* last = new AcDbLine;
  EXPECT_EQ(last->xData(), nullptr);
  delete last;
}

TEST_F(ObjectDataTest, IdsOutliveErasureAndMayNameNothing) {
  load(kLine);
  AcDbObject* line = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(line, idOf("71"), AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(line->erase(), Acad::eOk);
  // A second erase is refused and not quietly accepted.
  EXPECT_EQ(line->erase(), Acad::eWasErased);
  line->close();
  EXPECT_TRUE(idOf("71").isErased());
  // The last argument allows opening an erased object, which erase(false) then brings back.
  EXPECT_EQ(acdbOpenAcDbObject(line, idOf("71"), AcDb::kForWrite, true), Acad::eOk);
  EXPECT_EQ(line->erase(false), Acad::eOk);
  line->close();
  EXPECT_FALSE(idOf("71").isErased());

  AcDbObjectId nothing;
  // A null id and an id whose handle has no object fail differently: eNullObjectId here,
  // eUnknownHandle for 0x999 below.
  EXPECT_EQ(acdbOpenAcDbObject(line, nothing, AcDb::kForRead), Acad::eNullObjectId);
  AcDbObjectId named;
  // The order matters: with false the handle is unknown until the call with true has named it;
  // after that, false finds the same id.
  EXPECT_EQ(db->getAcDbObjectId(named, false, AcDbHandle(0x999)), Acad::eUnknownHandle);
  ASSERT_EQ(db->getAcDbObjectId(named, true, AcDbHandle(0x999)), Acad::eOk);
  EXPECT_EQ(acdbOpenAcDbObject(line, named, AcDb::kForRead), Acad::eUnknownHandle);
  // A new object never takes a handle that has been named.
  AcDbObjectId again;
  ASSERT_EQ(db->getAcDbObjectId(again, false, AcDbHandle(0x999)), Acad::eOk);
  EXPECT_EQ(again, named);
  AcDbBlockTable* table = nullptr;
  ASSERT_EQ(db->getSymbolTable(table, AcDb::kForRead), Acad::eOk);
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(table->getAt("*Model_Space", space, AcDb::kForWrite), Acad::eOk);
  table->close();
  AcDbLine* fresh = new AcDbLine;
  AcDbObjectId id;
  ASSERT_EQ(space->appendAcDbEntity(id, fresh), Acad::eOk);
  // Naming 0x999 moved the handle counter past it, so the new line gets 0x999 + 1 = 0x99A.
  EXPECT_EQ(id.handle().value(), 0x99Au);
  fresh->close();
  space->close();
}

}  // namespace
