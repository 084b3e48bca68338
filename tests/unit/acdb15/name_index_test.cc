// The name index of symbol tables: every name kept is found in any case through
// the table's growth and after other names leave, long names as short ones, and
// names never kept (or gone) are not.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "acdb15/name_index.h"
#include "acdb15/object_state.h"

namespace {

std::string lowerOf(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

struct NameSet {
  const char* name;
  std::vector<std::string> names;  // added in this order, each with its own id
  size_t eraseEvery;               // every nth name leaves again (0: none)
};

std::vector<std::string> numbered(const char* prefix, int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back(prefix + std::to_string(i));
  return out;
}

TEST(NameIndex, FindsEveryNameKeptInAnyCaseAndNoOther) {
  const NameSet sets[] = {
      {"anonymous blocks, as CLEAN makes them", numbered("*B", 20000), 0},
      {"anonymous blocks, every third erased", numbered("*B", 5000), 3},
      {"long names, past a short string's room", numbered("A block name of some length ", 3000), 2},
      {"one name", {"0"}, 0},
      {"every name erased", numbered("L", 100), 1},
  };
  for (const NameSet& set : sets) {
    SCOPED_TRACE(set.name);
    hostdb::NameIndex index;
    std::deque<AcDbStub> stubs;
    std::vector<AcDbObjectId> ids;
    for (const std::string& n : set.names) {
      ASSERT_TRUE(index.find(n.c_str()).isNull()) << n;
      stubs.emplace_back();
      ids.push_back(AcDbObjectId(&stubs.back()));
      index.put(lowerOf(n).c_str(), ids.back());
    }
    size_t kept = set.names.size();
    for (size_t i = 0; set.eraseEvery && i < set.names.size(); i += set.eraseEvery) {
      if (ids.size() > 1) {  // a name leaves only under the id it names
        EXPECT_FALSE(index.erase(set.names[i].c_str(), ids[(i + 1) % ids.size()])) << set.names[i];
      }
      EXPECT_TRUE(index.erase(set.names[i].c_str(), ids[i])) << set.names[i];
      --kept;
    }
    EXPECT_EQ(index.size(), kept);
    for (size_t i = 0; i < set.names.size(); ++i) {
      bool erased = set.eraseEvery && i % set.eraseEvery == 0;
      AcDbObjectId want = erased ? AcDbObjectId::kNull : ids[i];
      ASSERT_EQ(index.find(set.names[i].c_str()), want) << set.names[i];
      ASSERT_EQ(index.find(lowerOf(set.names[i]).c_str()), want) << set.names[i];
    }
    EXPECT_TRUE(index.find("never kept").isNull());
    EXPECT_TRUE(index.find("").isNull());
    EXPECT_TRUE(index.find(nullptr).isNull());
  }
}

TEST(NameIndex, PutOfAKeptNameInOtherCaseReplacesItsId) {
  hostdb::NameIndex index;
  AcDbStub first, second;
  index.put("Door", AcDbObjectId(&first));
  index.put("DOOR", AcDbObjectId(&second));
  EXPECT_EQ(index.size(), 1u);
  EXPECT_EQ(index.find("door"), AcDbObjectId(&second));
  // The key differs from "DOOR" only past its end, or by one letter: other names.
  EXPECT_TRUE(index.find("DOORS").isNull());
  EXPECT_TRUE(index.find("DOO").isNull());
  EXPECT_TRUE(index.find("DOOT").isNull());
}

}  // namespace
