// An entity's colour index: 0 (by block) to 256 (by layer); another is refused and
// the colour stays.
#include <gtest/gtest.h>

#include "db_test_support.h"
#include "dbents.h"

namespace {

using EntityColorTest = dbtest::StrictTest;

TEST_F(EntityColorTest, IndexFromByBlockToByLayerAndNoMore) {
  AcDbLine* line = new AcDbLine;
  const struct {
    Adesk::UInt16 index;
    Acad::ErrorStatus status;
    Adesk::UInt16 after;
  } rows[] = {
      {0, Acad::eOk, 0},
      {1, Acad::eOk, 1},
      {256, Acad::eOk, 256},
      {257, Acad::eInvalidInput, 256},
      {1000, Acad::eInvalidInput, 256},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(line->setColorIndex(row.index), row.status) << row.index;
    EXPECT_EQ(line->colorIndex(), row.after) << row.index;
  }
  delete line;
}

}  // namespace
