// The pool of object storage: blocks of every size are aligned, big enough and
// apart from one another (each written whole and read back intact), a block given
// back is taken again for its size (the pool finds its chunk from its address
// alone), and large blocks get storage of their own.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "acdb15/object_pool.h"

namespace {

struct Block {
  unsigned char* p;
  size_t size;
  unsigned char fill;
};

bool intact(const Block& b) {
  for (size_t i = 0; i < b.size; ++i)
    if (b.p[i] != b.fill) return false;
  return true;
}

TEST(ObjectPool, BlocksOfEverySizeAreAlignedAndApart) {
  const size_t sizes[] = {1, 15, 16, 17, 40, 72, 96, 200, 1023, 1024, 1025, 5000, 70000, 200000};
  hostdb::ObjectPool pool;
  std::vector<Block> blocks;
  // Enough blocks of the small sizes to fill several chunks.
  for (int round = 0; round < 300; ++round)
    for (size_t size : sizes) {
      if (size > hostdb::ObjectPool::kLargest && round > 2) continue;
      auto* p = static_cast<unsigned char*>(pool.take(size));
      ASSERT_NE(p, nullptr) << size;
      EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u) << size;
      unsigned char fill = static_cast<unsigned char>(blocks.size() * 7 + 1);
      std::memset(p, fill, size);
      blocks.push_back(Block{p, size, fill});
    }
  for (const Block& b : blocks) ASSERT_TRUE(intact(b)) << b.size;
  for (const Block& b : blocks) pool.give(b.p);
  // Taken again, each small block comes back from the blocks of its own size,
  // whichever chunk it lies in: the pool told every block's size from its address.
  std::map<size_t, std::set<unsigned char*>> given;
  for (const Block& b : blocks)
    if (b.size <= hostdb::ObjectPool::kLargest) given[(b.size + 15) / 16].insert(b.p);
  for (auto& entry : given) {
    size_t count = entry.second.size();
    for (size_t i = 0; i < count; ++i) {
      auto* p = static_cast<unsigned char*>(pool.take(entry.first * 16));
      ASSERT_EQ(entry.second.erase(p), 1u) << "size " << entry.first * 16;
    }
  }
}

TEST(ObjectPool, AGivenBackBlockIsTakenAgainForItsSize) {
  hostdb::ObjectPool pool;
  void* a = pool.take(72);
  void* b = pool.take(72);
  void* other = pool.take(200);
  pool.give(a);
  EXPECT_EQ(pool.take(80), a);  // same size class (72 and 80 round to 80)
  pool.give(b);
  EXPECT_NE(pool.take(200), b);  // another size never takes it
  EXPECT_EQ(pool.take(65), b);
  pool.give(other);
  void* large = pool.take(100000);
  ASSERT_NE(large, nullptr);
  std::memset(large, 0xAB, 100000);
  pool.give(large);
  pool.give(nullptr);  // nothing to do
}

}  // namespace
