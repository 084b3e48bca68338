// The flat tree of one entry: its shape, lookups, duplicate keys at every size
// of object, and the reuse of one tree from value to value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/node.h"

namespace {

// {"a": 1, "list": [true, null, {"x": "text"}], "b": "end"} with places 10, 20, ...
void buildSample(hjson::NodeTree* t) {
  // The first argument of open picks an object (true) or an array (false), and the second is the
  // place that the node later reports through place().
  t->open(true, 0);
  t->key("a", 1);
  t->number(1, 10);
  t->key("list", 4);
  t->open(false, 20);
  t->boolean(true, 30);
  t->null(40);
  t->open(true, 50);
  t->key("x", 1);
  t->string("text", 4, 60);
  t->close();
  t->close();
  t->key("b", 1);
  t->string("end", 3, 70);
  // The result is checked on the close that ends the outermost object; the two inner closes above
  // drop theirs.
  EXPECT_TRUE(t->close());
}

TEST(NodeTree, ChildrenSkipSubtreesAndFindMarksUsed) {
  hjson::NodeTree t;
  buildSample(&t);
  const hjson::Node& root = t.root();
  ASSERT_TRUE(root.isObject());
  // The tree holds eight nodes, four of them below "list". Counting and walking the root's members
  // must step over those four and give 3.
  EXPECT_EQ(root.members().size(), 3u);
  std::vector<std::string> keys;
  for (const hjson::Node& m : root.members()) keys.emplace_back(m.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"a", "list", "b"}));

  const hjson::Node* list = root.find("list");
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->used());
  EXPECT_FALSE(root.find("a") == nullptr);
  // "b" has not been looked for yet, so its mark is still clear although members() has walked over
  // it. This check has to stay ahead of the find("b") calls below, which would set the mark.
  EXPECT_FALSE(root.members()[2].used());
  EXPECT_EQ(root.find("nope"), nullptr);
  EXPECT_EQ(list->items().size(), 3u);
  EXPECT_TRUE(list->items()[0].asBool());
  EXPECT_TRUE(list->items()[1].isNull());
  const hjson::Node& inner = list->items()[2];
  ASSERT_NE(inner.find("x"), nullptr);
  EXPECT_EQ(inner.find("x")->asString(), "text");
  EXPECT_STREQ(inner.find("x")->text(), "text");
  EXPECT_EQ(inner.place(), 50u);
  EXPECT_EQ(root.find("b")->asString(), "end");
  EXPECT_EQ(root.find("b")->place(), 70u);
  // A key is looked for among the object's own members only.
  EXPECT_EQ(root.find("x"), nullptr);
}

TEST(NodeTree, CopyAsValueKeepsPlacesAndMarks) {
  hjson::NodeTree t;
  buildSample(&t);
  // Called only for its side effect: it marks "list" as used before the copy is taken, so the copy
  // must show that mark on "list" and none on "a".
  t.root().find("list");
  hjson::Value v = t.root().toValue();
  EXPECT_EQ(hjson::writeCompact(v), R"({"a":1,"list":[true,null,{"x":"text"}],"b":"end"})");
  EXPECT_EQ(v.members()[1].second.place(), 20u);
  EXPECT_TRUE(v.members()[1].second.used());
  EXPECT_FALSE(v.members()[0].second.used());

  hjson::NodeTree back;
  hjson::NodeTree::fromValue(v, &back);
  // Both sides are compared as compact text, which shows names, order and values but neither
  // places nor marks.
  EXPECT_EQ(hjson::writeCompact(back.root().toValue()), hjson::writeCompact(v));
  EXPECT_FALSE(hjson::NodeTree().building());
  hjson::NodeTree made;
  // A value made in memory has no place, and the tree built from it must report that too.
  hjson::NodeTree::fromValue(hjson::Value::string("no place"), &made);
  EXPECT_FALSE(made.root().hasPlace());
}

// An object of `count` keys "k0".."k{count-1}", then `again` offered once more.
bool offersDuplicate(int count, const std::string& again) {
  hjson::NodeTree t;
  t.open(true, 0);
  for (int i = 0; i < count; ++i) {
    std::string k = "k" + std::to_string(i);
    EXPECT_TRUE(t.key(k.data(), k.size())) << k;
    t.number(i, 0);
  }
  // key() returns false for a name the open object already has, hence the negation. The object is
  // left open, since only the answer to this last key matters.
  return !t.key(again.data(), again.size());
}

TEST(NodeTree, DuplicateKeysAreFoundInSmallAndLargeObjects) {
  // The keys run from k0 to k{count-1}, so a row is a duplicate exactly when the number in again
  // is below count. With 16 keys "k16" is new, with 17 it is the last one added. The rows try
  // first, middle and last keys of objects from 1 to 1000 members.
  struct Row {
    int count;
    const char* again;
    bool duplicate;
  } rows[] = {
      {1, "k0", true},    {3, "k3", false},   {15, "k14", true},  {16, "k0", true},
      {16, "k16", false}, {17, "k0", true},   {17, "k16", true},  {40, "k3", true},
      {40, "k39", true},  {40, "k40", false}, {1000, "k999", true},
  };
  for (const Row& r : rows)
    EXPECT_EQ(offersDuplicate(r.count, r.again), r.duplicate) << r.count << " " << r.again;
}

TEST(NodeTree, LargeObjectsOneAfterAnotherDoNotShareKeys) {
  hjson::NodeTree t;
  t.open(false, 0);
  for (int object = 0; object < 3; ++object) {
    t.open(true, 0);
    for (int i = 0; i < 30; ++i) {
      std::string k = "k" + std::to_string(i);
      // Every one of the three objects takes k0 to k29 afresh. A key remembered from object 0
      // would make k0 of object 1 fail here.
      EXPECT_TRUE(t.key(k.data(), k.size())) << object << " " << k;
      t.open(true, 0);  // a nested object of the same keys is no duplicate either
      EXPECT_TRUE(t.key(k.data(), k.size()));
      t.null(0);
      t.close();
    }
    t.close();
  }
  EXPECT_TRUE(t.close());
  EXPECT_EQ(t.root().items().size(), 3u);
  // Each nested object counts as the one member that holds it, so its own key adds nothing to the
  // 30.
  EXPECT_EQ(t.root().items()[2].members().size(), 30u);
}

TEST(NodeTree, EachValueReplacesTheLastAndKeepsLongTexts) {
  // One tree serves all rounds without being cleared by hand: the open that follows a finished
  // value starts the next one.
  hjson::NodeTree t;
  std::string big(100000, 'x');
  for (int round = 0; round < 50; ++round) {
    std::string text = "value " + std::to_string(round);
    t.open(true, 0);
    t.key("small", 5);
    t.string(text.data(), text.size(), 0);
    t.key("big", 3);
    t.string(big.data(), big.size(), 0);
    for (int i = 0; i < 200; ++i) {
      std::string k = "many" + std::to_string(i);
      t.key(k.data(), k.size());
      t.string(k.data(), k.size(), 0);
    }
    t.close();
    // "small", "big" and the 200 "many" keys make 202. Members left over from the round before
    // would raise the count.
    ASSERT_EQ(t.root().members().size(), 202u);
    EXPECT_EQ(t.root().find("small")->asString(), text);
    EXPECT_EQ(t.root().find("big")->asString(), big);
    EXPECT_EQ(t.root().find("many199")->asString(), "many199");
  }
  // A scalar alone is a whole value too.
  t.number(7, 3);
  EXPECT_TRUE(t.root().isNumber());
  // Asking a number for its members gives an empty range, and nothing of the last object shows
  // through.
  EXPECT_EQ(t.root().members().size(), 0u);
}

// Texts too long for the block that would take them next, from the very first
// text of a tree on (a key of 1 100 bytes overran the first block of 1 kB).
TEST(NodeTree, TextsLongerThanTheNextBlockGetARoomOfTheirOwnSize) {
  for (size_t first : {1025u, 1100u, 5000u, 16384u}) {
    hjson::NodeTree t;
    std::vector<std::string> texts;
    // Each text is filled with its own letter, 'a' to 'f', so all six are different keys and bytes
    // written over a neighbour would show in the comparison below.
    for (size_t n : {first, size_t{3000}, size_t{1}, size_t{9000}, size_t{16000}, size_t{2048}})
      texts.push_back(std::string(n, static_cast<char>('a' + texts.size())));
    t.open(true, 0);
    for (size_t i = 0; i < texts.size(); ++i) {
      ASSERT_TRUE(t.key(texts[i].data(), texts[i].size()));
      // Every text is stored twice, as key and as value, so each length is asked for two times in
      // a row.
      t.string(texts[i].data(), texts[i].size(), 0);
    }
    ASSERT_TRUE(t.close());
    ASSERT_EQ(t.root().members().size(), texts.size());
    // The lookups start once all texts are stored, so the early ones must have outlived the room
    // made for the later ones.
    for (const std::string& text : texts) {
      const hjson::Node* v = t.root().find(text);
      ASSERT_NE(v, nullptr) << text.size();
      EXPECT_EQ(v->asString(), text);
    }
  }
}

TEST(NodeTree, AnOpenObjectCanBeLookedIntoOnceSettled) {
  hjson::NodeTree t;
  t.open(true, 0);
  t.key("name", 4);
  t.string("B", 1, 5);
  // settle() makes the object readable while it is still open. It is called again after the next
  // member, and adding members goes on between the two calls.
  t.settle();
  ASSERT_NE(t.root().find("name"), nullptr);
  t.key("handle", 6);
  t.string("1F", 2, 9);
  t.settle();
  EXPECT_EQ(t.root().find("handle")->asString(), "1F");
  EXPECT_EQ(t.root().members().size(), 2u);
  EXPECT_TRUE(t.close());
}

}  // namespace
