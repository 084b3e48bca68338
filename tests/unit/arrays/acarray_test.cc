// The host's growable arrays: empty at first, a reported growth step of 8, and
// appending n items in amortised O(n).
#include <gtest/gtest.h>

#include <string>

#include "acarray.h"
#include "dbidar.h"

TEST(AcArrayTest, StartsEmptyWithGrowthStepEight) {
  AcDbObjectIdArray ids;
  AcDbVoidPtrArray pointers;
  EXPECT_EQ(ids.length(), 0);
  // The growth step is reported before any storage exists: the physical length stays 0 until
  // something is appended.
  EXPECT_EQ(ids.physicalLength(), 0);
  EXPECT_EQ(ids.growLength(), 8);
  EXPECT_TRUE(pointers.isEmpty());
  EXPECT_EQ(pointers.growLength(), 8);
}

TEST(AcArrayTest, GrowsGeometricallySoAppendsAreLinearInAll) {
  AcArray<int> values;
  int reallocations = 0;
  int lastPhysical = values.physicalLength();
  const int n = 1 << 20;
  for (int i = 0; i < n; ++i) {
    values.append(i);
    if (values.physicalLength() != lastPhysical) {
      ++reallocations;
      lastPhysical = values.physicalLength();
    }
  }
  EXPECT_EQ(values.length(), n);
  EXPECT_GE(values.physicalLength(), n);
  EXPECT_LE(values.physicalLength(), 2 * n);
  // Doubling from 8 reaches 2^20 after 18 allocations, within the limit of 20; steps of 8 would
  // take 131072.
  EXPECT_LE(reallocations, 20);  // 8, 16, 32, ... never one step of 8 at a time
  // The odd stride samples 256 items spread over the whole array, enough to show that values
  // survived the moves.
  for (int i = 0; i < n; i += 4099) ASSERT_EQ(values[i], i);
}

TEST(AcArrayTest, AppendOfItsOwnItemAcrossAReallocationIsSafe) {
  AcArray<std::string> texts;
  texts.append("first");
  // The argument refers into the array's own buffer, so when an append reallocates, the item must
  // be copied before the old storage is released.
  for (int i = 0; i < 40; ++i) texts.append(texts[0]);
  EXPECT_EQ(texts.length(), 41);
  EXPECT_EQ(texts.last(), "first");
}

TEST(AcArrayTest, StorageGoesBackAndTheArrayStaysUsable) {
  AcArray<std::string> texts;
  for (int i = 0; i < 100; ++i) texts.append(std::to_string(i));
  // Shrinking the storage below the length drops the items too, so both lengths become 0.
  texts.setPhysicalLength(0);
  EXPECT_EQ(texts.length(), 0);
  EXPECT_EQ(texts.physicalLength(), 0);
  texts.append("again");
  EXPECT_EQ(texts.length(), 1);
  EXPECT_EQ(texts[0], "again");
}

TEST(AcArrayTest, CopyFindAndRemove) {
  AcArray<int> values;
  for (int i = 0; i < 10; ++i) values.append(i * i);
  AcArray<int> copy(values);
  copy.removeAt(0);
  EXPECT_EQ(values.length(), 10);
  EXPECT_EQ(copy.length(), 9);
  // 81 was at index 9 and moves down to 8 once the first item is removed; the source keeps its ten
  // items.
  EXPECT_EQ(copy.find(81), 8);
  EXPECT_FALSE(copy.contains(0));
  EXPECT_TRUE(values.contains(0));
}
