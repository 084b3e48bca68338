// Appending to the current space, for what the command's transcripts cannot see:
// a null entity, the new id that the full form hands back, and no drawing at all.
#include <gtest/gtest.h>

#include "acrx15/fault.h"
#include "current_space.h"
#include "dbents.h"
#include "dbsymtb.h"
#include "unit/acdb15/db_test_support.h"

namespace {

const char kPaperDrawing[] = R"({
  "tilemode": 0,
  "sysvars": { "CVPORT": 1 },
  "blocks": [ { "name": "*Model_Space", "handle": "30", "entities": [] },
              { "name": "*Paper_Space", "handle": "31", "entities": [] } ]
})";

class CurrentSpaceTest : public dbtest::StrictTest {};

// Nothing is opened for a null entity: a block table that would not open, and a
// viewport query that would fail, are never reached.
TEST_F(CurrentSpaceTest, NullEntityGivesThreeOpeningNothing) {
  ASSERT_TRUE(load(kPaperDrawing));
  std::string error;
  ASSERT_TRUE(hostfault::add("getSymbolTable=5", &error)) << error;
  ASSERT_TRUE(hostfault::add("acedGetVar=-5001", &error)) << error;
  AcDbObjectId id;
  EXPECT_EQ(appendToCurrentSpace(id, nullptr), Acad::eNullObjectPointer);
  EXPECT_TRUE(id.isNull());
  EXPECT_EQ(appendToCurrentSpace(nullptr), Acad::eNullObjectPointer);
  // The faults were armed all along: the block table's open would have failed.
  AcDbBlockTable* table = nullptr;
  EXPECT_EQ(db->getSymbolTable(table, AcDb::kForRead), Acad::eKeyNotFound);
}

// The full form hands back the new entity's id; the entity is in paper space
// (tile mode off, viewport 1) and still open for write, for the caller to close.
TEST_F(CurrentSpaceTest, FullFormGivesTheNewId) {
  ASSERT_TRUE(load(kPaperDrawing));
  AcDbLine* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  AcDbObjectId id;
  ASSERT_EQ(appendToCurrentSpace(id, line), Acad::eOk);
  EXPECT_EQ(id, line->objectId());
  EXPECT_TRUE(line->isWriteEnabled());
  EXPECT_EQ(line->blockId(), idOf("31"));
  EXPECT_EQ(line->close(), Acad::eOk);
}

// Without a working drawing there is nowhere to append: the status says so and
// the entity stays the caller's, to delete.
TEST_F(CurrentSpaceTest, NoWorkingDrawing) {
  ASSERT_EQ(s_pServices->workingDatabase(), nullptr);
  AcDbLine* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  EXPECT_EQ(appendToCurrentSpace(line), Acad::eNoDatabase);
  EXPECT_TRUE(line->isNewObject());
  delete line;
}

}  // namespace
