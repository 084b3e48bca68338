// The index of stubs by handle: every handle added is found through the tables'
// growth, whatever the handles look like (dense, sparse, descending, a far one
// that the dense range later covers), and handles never added are not.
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

// Unsigned arithmetic wraps, so a step of -1 counts down: run(100000, -1, 5000) gives 100000 to
// 95001.
std::vector<uint64_t> run(uint64_t first, uint64_t step, size_t count) {
  std::vector<uint64_t> handles;
  for (size_t i = 0; i < count; ++i) handles.push_back(first + step * i);
  return handles;
}

// The order of the parts is kept, since the order of adding is what some sets test: 1 to 10, then
// 100, then 11 to 99, then 101 to 200, with no handle twice.
std::vector<uint64_t> join(std::initializer_list<std::vector<uint64_t>> parts) {
  std::vector<uint64_t> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(HandleIndex, FindsEveryHandleAddedAndNoOther) {
  // The absent handles lie close to the added ones: 95000 is one below the last of the descending
  // run, and 3ull << 31 is halfway between the first two multiples of 1ull << 32.
  const HandleSet sets[] = {
      {"consecutive, as the handle counter gives them", run(1, 1, 100000), {0, 100001, 1u << 20}},
      {"one apart in the high bits", run(1ull << 32, 1ull << 32, 5000), {1, 3ull << 31}},
      {"the largest handles", run(0xFFFFFFFFFFFFFFFFull - 999, 1, 1000), {0xFFFFFFFFFFFFF000ull}},
      {"spaced by the table's size", run(64, 64, 3000), {32, 65}},
      {"a single handle", {0x7F0}, {0x7EF, 0x7F1}},
      {"descending", run(100000, static_cast<uint64_t>(-1), 5000), {95000, 100001}},
      {"every other handle", run(2, 2, 5000), {1, 3, 9999, 10002}},
      {"every thousandth", run(1000, 1000, 3000), {999, 1001, 3001000}},
      {"a far handle, then the dense range grows over it",
       join({run(1, 1, 10), {100}, run(11, 1, 89), run(101, 1, 100)}), {0, 201}},
      {"the largest handle first, then the smallest ones",
       join({{0xFFFFFFFFFFFFFFFFull}, run(1, 1, 1000)}), {1001, 0xFFFFFFFFFFFFFFFEull}},
      {"below the first handle",
       join({run(500, 1, 100), run(1, 1, 499)}), {600, 0xFFFFFFFFFFFFFFFFull}},
  };
  for (const HandleSet& set : sets) {
    SCOPED_TRACE(set.name);
    // The index works on this list through a pointer, so the list is declared first and outlives
    // it.
    hostdb::Stubs stubs(nullptr);
    hostdb::HandleIndex index(&stubs);
    for (uint64_t h : set.handles) {
      // Looked up before it is added, so a false find at any stage of growth shows, as would a
      // handle listed twice.
      ASSERT_EQ(index.find(h), nullptr) << h;
      stubs.emplace_back().handle = AcDbHandle(h);
      // The index gets only a position, so the stub must be in the list with its handle set before
      // this call.
      index.insert(static_cast<uint32_t>(stubs.size() - 1));
    }
    EXPECT_EQ(index.size(), set.handles.size());
    // Checked after the last insert, so early handles must have survived all the growth, and each
    // must lead to its own stub.
    for (const AcDbStub& s : stubs) ASSERT_EQ(index.find(s.handle.value()), &s) << s.handle.value();
    for (uint64_t h : set.absent) EXPECT_EQ(index.find(h), nullptr) << h;
    EXPECT_EQ(index.find(0), nullptr);
  }
}

// A lookup must also work before anything has been inserted.
TEST(HandleIndex, EmptyIndexFindsNothing) {
  hostdb::Stubs stubs(nullptr);
  hostdb::HandleIndex index(&stubs);
  EXPECT_EQ(index.find(1), nullptr);
  EXPECT_EQ(index.find(0), nullptr);
  EXPECT_EQ(index.size(), 0u);
}

}  // namespace
