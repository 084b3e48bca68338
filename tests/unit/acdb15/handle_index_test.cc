// The index of stubs by handle: every handle added is found through the table's
// growth, whatever the handles look like, and handles never added are not.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "acdb15/handle_index.h"
#include "acdb15/object_state.h"

namespace {

struct HandleSet {
  const char* name;
  std::vector<uint64_t> handles;  // added, in this order
  std::vector<uint64_t> absent;   // never added
};

std::vector<uint64_t> run(uint64_t first, uint64_t step, size_t count) {
  std::vector<uint64_t> handles;
  for (size_t i = 0; i < count; ++i) handles.push_back(first + step * i);
  return handles;
}

TEST(HandleIndex, FindsEveryHandleAddedAndNoOther) {
  const HandleSet sets[] = {
      {"consecutive, as the handle counter gives them", run(1, 1, 100000), {0, 100001, 1u << 20}},
      {"one apart in the high bits", run(1ull << 32, 1ull << 32, 5000), {1, 3ull << 31}},
      {"the largest handles", run(0xFFFFFFFFFFFFFFFFull - 999, 1, 1000), {0xFFFFFFFFFFFFF000ull}},
      {"spaced by the table's size", run(64, 64, 3000), {32, 65}},
      {"a single handle", {0x7F0}, {0x7EF, 0x7F1}},
  };
  for (const HandleSet& set : sets) {
    SCOPED_TRACE(set.name);
    hostdb::Stubs stubs;
    hostdb::HandleIndex index(&stubs);
    for (uint64_t h : set.handles) {
      ASSERT_EQ(index.find(h), nullptr) << h;
      stubs.emplace_back().handle = AcDbHandle(h);
      index.insert(static_cast<uint32_t>(stubs.size() - 1));
    }
    EXPECT_EQ(index.size(), set.handles.size());
    for (const AcDbStub& s : stubs) ASSERT_EQ(index.find(s.handle.value()), &s) << s.handle.value();
    for (uint64_t h : set.absent) EXPECT_EQ(index.find(h), nullptr) << h;
    EXPECT_EQ(index.find(0), nullptr);
  }
}

TEST(HandleIndex, EmptyIndexFindsNothing) {
  hostdb::Stubs stubs;
  hostdb::HandleIndex index(&stubs);
  EXPECT_EQ(index.find(1), nullptr);
  EXPECT_EQ(index.find(0), nullptr);
  EXPECT_EQ(index.size(), 0u);
}

}  // namespace
