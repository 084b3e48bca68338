// An entry's members come out in rank order, stable within a rank, with the
// members the caller streams in their places; "fields" on one line only when
// every item is plain.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "acdb15/entry_text.h"

namespace {

void put(hostdb::TextBuffer* t, const char* s) { t->append(s, std::strlen(s)); }
std::string str(const hostdb::TextBuffer& t) { return std::string(t.data(), t.size()); }

struct Member {
  const char* key;
  const char* value;
};

// Files the members in the order given and writes the entry out at level 1.
std::string entry(const std::vector<Member>& members, const char* streamedExtension = nullptr,
                  const char* streamedLast = nullptr) {
  hostdb::EntryText text;
  text.open(1);
  for (const Member& m : members) put(&text.member(m.key, std::strlen(m.key)), m.value);
  hostdb::TextBuffer out;
  text.writeHead(&out);
  if (streamedExtension) {
    text.streamMember("extensionDictionary", 19, &out);
    put(&out, streamedExtension);
  }
  text.writeTail(&out);
  if (streamedLast) {
    text.streamMember("entries", 7, &out);
    put(&out, streamedLast);
  }
  text.close(&out);
  return str(out);
}

TEST(EntryText, MembersComeOutInRankOrderStableWithinARank) {
  struct Row {
    std::vector<Member> members;
    const char* extension;
    const char* last;
    const char* expected;
  };
  const Row rows[] = {
      {{}, nullptr, nullptr, "{}"},
      {{}, nullptr, "{}", "{\n    \"entries\": {}\n  }"},
      {{{"b", "1"}, {"a", "2"}}, nullptr, nullptr, "{\n    \"b\": 1,\n    \"a\": 2\n  }"},
      {{{"erased", "true"}, {"zeta", "1"}, {"handle", "\"2A\""}, {"xdata", "[]"}, {"type", "\"line\""},
        {"name", "\"N\""}, {"alpha", "2"}, {"data", "[]"}, {"edges", "[]"}},
       nullptr,
       nullptr,
       "{\n    \"type\": \"line\",\n    \"handle\": \"2A\",\n    \"name\": \"N\",\n    \"zeta\": 1,\n"
       "    \"alpha\": 2,\n    \"xdata\": [],\n    \"erased\": true,\n    \"data\": [],\n"
       "    \"edges\": []\n  }"},
      // A streamed extension dictionary comes after a filed one and before the
      // ranks after it; streamed entries come last.
      {{{"erased", "true"}, {"extensionDictionary", "1"}, {"handle", "\"5\""}},
       "2",
       "{}",
       "{\n    \"handle\": \"5\",\n    \"extensionDictionary\": 1,\n    \"extensionDictionary\": 2,\n"
       "    \"erased\": true,\n    \"entries\": {}\n  }"},
      {{}, "3", nullptr, "{\n    \"extensionDictionary\": 3\n  }"},
  };
  for (const Row& row : rows) EXPECT_EQ(entry(row.members, row.extension, row.last), row.expected);
}

TEST(EntryText, FieldsAreOnOneLineOnlyWhenEveryItemIsPlain) {
  struct Row {
    std::vector<std::pair<const char*, bool>> items;  // text, plain
    const char* expected;
  };
  const Row rows[] = {
      {{}, "{\n    \"handle\": \"1\"\n  }"},
      {{{"1", true}, {"\"a\"", true}, {"null", true}},
       "{\n    \"handle\": \"1\",\n    \"fields\": [1, \"a\", null]\n  }"},
      {{{"1", true}, {"[1, 2, 3]", false}},
       "{\n    \"handle\": \"1\",\n    \"fields\": [\n      1,\n      [1, 2, 3]\n    ]\n  }"},
  };
  hostdb::EntryText text;
  for (const Row& row : rows) {
    // One text for all rows: what an entry leaves must not reach the next.
    text.open(1);
    for (const auto& item : row.items) put(&text.item(item.second), item.first);
    put(&text.member("handle", 6), "\"1\"");
    text.putFields();
    hostdb::TextBuffer out;
    text.writeHead(&out);
    text.writeTail(&out);
    text.close(&out);
    EXPECT_EQ(str(out), row.expected);
  }
}

TEST(EntryText, NestedEntriesKeepTheirOwnMembers) {
  hostdb::EntryText text;
  hostdb::TextBuffer out;
  text.open(0);
  put(&text.member("erased", 6), "true");
  put(&text.member("handle", 6), "\"1\"");
  text.writeHead(&out);
  text.streamMember("extensionDictionary", 19, &out);
  text.open(text.valueLevel());
  put(&text.member("handle", 6), "\"2\"");
  text.writeHead(&out);
  text.writeTail(&out);
  text.close(&out);
  text.writeTail(&out);
  text.close(&out);
  EXPECT_EQ(str(out),
            "{\n  \"handle\": \"1\",\n  \"extensionDictionary\": {\n    \"handle\": \"2\"\n  },\n"
            "  \"erased\": true\n}");
}

}  // namespace
