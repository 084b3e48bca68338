// The flat index of positions: after any mix of adding and removing, every
// position still in it is found and no removed one is, whatever the hashes do
// (all alike, runs that wrap round the end of the table, spread out).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "acdb15/position_index.h"

namespace {

struct HashCase {
  const char* name;
  std::function<uint32_t(uint32_t)> hash;  // of a position's key
};

TEST(PositionIndex, FindsWhatIsLeftAfterRemovalsInAnyOrder) {
  const HashCase cases[] = {
      {"every key the same hash", [](uint32_t) { return 7u; }},
      {"runs that wrap round the table's end", [](uint32_t p) { return 0xFFFFFFF0u + p % 5; }},
      {"two clusters", [](uint32_t p) { return p % 2 ? 3u : 0x40000003u; }},
      {"spread", [](uint32_t p) { return p * 2654435761u; }},
  };
  const int kCount = 700;
  for (const HashCase& c : cases) {
    SCOPED_TRACE(c.name);
    hostdb::PositionIndex index;
    std::vector<uint32_t> keys;  // position -> its key; keys are unique
    for (uint32_t p = 0; p < kCount; ++p) keys.push_back(p * 10 + 1);
    auto find = [&](uint32_t key) {
      uint32_t p = key / 10;
      return index.find(c.hash(p), [&](uint32_t q) { return keys[q] == key; });
    };
    std::set<uint32_t> in;
    for (uint32_t p = 0; p < kCount; ++p) {
      index.insert(c.hash(p), p);
      in.insert(p);
    }
    // Remove from the front, the back and the middle of the runs.
    for (uint32_t p = 0; p < kCount; p += 3) {
      index.erase(c.hash(p), p);
      in.erase(p);
    }
    for (uint32_t p = kCount - 1; p > kCount / 2; p -= 4) {
      index.erase(c.hash(p), p);
      in.erase(p);
    }
    index.erase(c.hash(1), 1);  // twice: the second does nothing
    index.erase(c.hash(1), 1);
    in.erase(1);
    EXPECT_EQ(index.size(), in.size());
    for (uint32_t p = 0; p < kCount; ++p)
      EXPECT_EQ(find(keys[p]), in.count(p) ? p : hostdb::PositionIndex::kNone) << p;
    EXPECT_EQ(find(5), hostdb::PositionIndex::kNone);  // a key never added
  }
}

TEST(PositionIndex, EmptyIndexFindsNothingAndRemovesNothing) {
  hostdb::PositionIndex index;
  index.erase(1, 0);
  EXPECT_EQ(index.find(1, [](uint32_t) { return true; }), hostdb::PositionIndex::kNone);
  EXPECT_EQ(index.size(), 0u);
}

}  // namespace
