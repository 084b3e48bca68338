// The strict host's flat pointer map: finds, overwrites and erases keep every
// other entry reachable, also across growth and wrapped runs.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "acrx15/pointer_map.h"

namespace {

// Applies the same random steps to the map and to a std::map, then compares them address by
// address. With 20000 steps over 4096 addresses, keys recur often enough to cause overwrites and
// successful erases.
TEST(PointerMap, AgreesWithAnOrderedMapUnderRandomPutsAndErases) {
  hoststrict::PointerMap<int> map;
  std::map<const void*, int> model;
  std::vector<char> storage(4096);
  // The fixed seed makes a failure repeat with the same steps.
  std::mt19937 random(7);
  for (int step = 0; step < 20000; ++step) {
    const void* p = &storage[random() % storage.size()];
    if (random() % 3 == 0) {
      EXPECT_EQ(map.erase(p), model.erase(p) == 1);
    } else {
      // put returns true for a new key only, so the model must be asked before the next line adds
      // the key to it.
      EXPECT_EQ(map.put(p, step), model.count(p) == 0);
      model[p] = step;
    }
  }
  EXPECT_EQ(map.size(), model.size());
  for (size_t i = 0; i < storage.size(); ++i) {
    auto it = model.find(&storage[i]);
    const int* found = map.find(&storage[i]);
    if (it == model.end()) {
      EXPECT_EQ(found, nullptr);
    } else {
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(*found, it->second);
    }
  }
  size_t seen = 0;
  // Catches an entry visited twice or left behind, which the finds above would miss.
  map.forEach([&](const void*, int) { ++seen; });
  EXPECT_EQ(seen, model.size());
}

TEST(PointerMap, NullAndEmptyAreNeverFound) {
  hoststrict::PointerMap<int> map;
  int a = 0;
  EXPECT_EQ(map.find(&a), nullptr);
  EXPECT_FALSE(map.erase(&a));
  EXPECT_EQ(map.find(nullptr), nullptr);
  map.put(&a, 1);
  map.clear();
  EXPECT_EQ(map.find(&a), nullptr);
}

}  // namespace
