// The strict host's lists of open objects and of objects a command made: many
// objects entering and leaving in any order, each reported once, in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db_test_support.h"
#include "dbents.h"
#include "dbsymtb.h"

// The second delete below is the breach under test.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif

namespace {

using TrackingTest = dbtest::StrictTest;

const char* const kLines = R"({
  "blocks": [ { "name": "*Model_Space", "entities": [
    { "type": "line", "handle": "A1", "start": [0, 0, 0], "end": [1, 0, 0] },
    { "type": "line", "handle": "A2", "start": [0, 0, 0], "end": [0, 1, 0] },
    { "type": "line", "handle": "A3", "start": [0, 0, 0], "end": [0, 0, 1] }
  ] } ]
})";

// Model space open for write, or null.
AcDbBlockTableRecord* modelSpaceForWrite(AcDbDatabase* db) {
  AcDbBlockTable* table = nullptr;
  if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return nullptr;
  AcDbBlockTableRecord* space = nullptr;
  Acad::ErrorStatus es = table->getAt("*Model_Space", space, AcDb::kForWrite);
  table->close();
  return es == Acad::eOk ? space : nullptr;
}

// Of 300 new objects (more than the list sweeps at), those deleted or added leave
// no report; the others are reported once each, in the order they were made, and
// not again at the next command.
TEST_F(TrackingTest, ObjectsMadeAndLeftAreReportedOnceInTheOrderMade) {
  load(kLines);
  AcDbBlockTableRecord* space = modelSpaceForWrite(db);
  ASSERT_NE(space, nullptr);
  std::vector<AcDbLine*> lines;
  for (int i = 0; i < 300; ++i) lines.push_back(new AcDbLine);
  std::vector<std::string> expected;
  for (int i = 0; i < 300; ++i) {
    if (i % 3 == 0) {
      delete lines[i];
    } else if (i % 3 == 1) {
      AcDbObjectId id;
      ASSERT_EQ(space->appendAcDbEntity(id, lines[i]), Acad::eOk);
      lines[i]->close();
    } else {
      lines[i]->setColorIndex(static_cast<Adesk::UInt16>(i % 256));
    }
  }
  space->close();
  hoststrict::commandEnded("MAKE");
  std::vector<std::string> v = taken();
  ASSERT_EQ(v.size(), 100u);
  for (const std::string& line : v)
    EXPECT_EQ(line, "contract violation: MAKE: new AcDbLine: neither added to the drawing nor "
                    "deleted when the command returned");
  hoststrict::commandEnded("NEXT");
  EXPECT_EQ(taken(), std::vector<std::string>{});
}

// Opens and closes in any order keep the list of open objects exact: only what
// is still open at the end is reported (by handle) and then closed.
TEST_F(TrackingTest, OpenObjectsLeftAreReportedByHandleWhateverTheOrderOfCloses) {
  load(kLines);
  AcDbObject* a1 = nullptr;
  AcDbObject* a2 = nullptr;
  AcDbObject* a2again = nullptr;
  AcDbObject* a3 = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(a3, idOf("A3"), AcDb::kForRead), Acad::eOk);
  ASSERT_EQ(acdbOpenAcDbObject(a1, idOf("A1"), AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(acdbOpenAcDbObject(a2, idOf("A2"), AcDb::kForRead), Acad::eOk);
  ASSERT_EQ(acdbOpenAcDbObject(a2again, idOf("A2"), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(a3->close(), Acad::eOk);
  EXPECT_EQ(a2->close(), Acad::eOk);  // one read of A2 stays
  hoststrict::commandEnded("OPEN");
  EXPECT_EQ(taken(), (std::vector<std::string>{
                         "contract violation: OPEN: AcDbLine A1: still open when the command returned",
                         "contract violation: OPEN: AcDbLine A2: still open when the command returned"}));
  // Closed by the host: both open again, alone.
  ASSERT_EQ(acdbOpenAcDbObject(a1, idOf("A1"), AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(acdbOpenAcDbObject(a2, idOf("A2"), AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(a1->close(), Acad::eOk);
  EXPECT_EQ(a2->close(), Acad::eOk);
  hoststrict::commandEnded("AGAIN");
  EXPECT_EQ(taken(), std::vector<std::string>{});
}

// A second delete of the same object is caught from the dead object that the
// first one left, with nothing freed twice.
TEST_F(TrackingTest, SecondDeleteIsCaughtWithoutAFreeList) {
  load(kLines);
  // Through the base class, as the host's own objects are handled (what the first
  // delete leaves is an AcDbObject, no longer an AcDbLine).
  AcDbObject* line = new AcDbLine;
  delete line;
  delete line;
  std::vector<std::string> v = taken();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_NE(v[0].find("delete of an object already deleted"), std::string::npos) << v[0];
}

// A module's class may have another base before the host's: its object made with
// new starts inside the block that new gave, not at its start, and enters the drawing.
struct Tag {
  virtual ~Tag() = default;
  long tag = 7;
};
class TaggedLine : public Tag, public AcDbLine {};

TEST_F(TrackingTest, AnObjectMadeWithNewEntersWhereverItsHostBaseLies) {
  load(kLines);
  AcDbBlockTableRecord* space = modelSpaceForWrite(db);
  ASSERT_NE(space, nullptr);
  TaggedLine* line = new TaggedLine;
  ASSERT_NE(static_cast<void*>(static_cast<AcDbObject*>(line)), static_cast<void*>(line));
  AcDbObjectId id;
  EXPECT_EQ(space->appendAcDbEntity(id, line), Acad::eOk);
  EXPECT_EQ(line->close(), Acad::eOk);
  EXPECT_EQ(space->close(), Acad::eOk);
  hoststrict::commandEnded("TAGGED");
  EXPECT_EQ(taken(), std::vector<std::string>{});
}

}  // namespace
