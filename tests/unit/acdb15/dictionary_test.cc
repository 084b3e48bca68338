// Object dictionaries: walk orders, lookups and entries added by a command.
#include <gtest/gtest.h>

#include "db_test_support.h"
#include "dbdict.h"
#include "dbproxy.h"

namespace {

using DictionaryTest = dbtest::StrictTest;

const char* const kNamed = R"({
  "namedObjects": { "entries": {
    "ZED": { "type": "proxyObject", "handle": "D1" },
    "alpha": { "type": "dictionary", "handle": "D2", "entries": {} },
    "Mid": { "type": "xrecord", "handle": "D3", "data": [] },
    "gone": { "type": "proxyObject", "handle": "D4", "erased": true }
  } }
})";

std::vector<std::string> walk(AcDbDictionary* dict, AcRx::DictIterType type) {
  std::vector<std::string> names;
  AcDbDictionaryIterator* it = dict->newIterator(type);
  for (; !it->done(); it->next()) {
    AcDbObject* o = nullptr;
    std::string name = it->name();
    if (it->getObject(o, AcDb::kForRead) == Acad::eOk) o->close();
    else name += " (not opened)";
    names.push_back(name);
  }
  delete it;
  return names;
}

TEST_F(DictionaryTest, WalksInAddOrderOrByName) {
  load(kNamed);
  AcDbDictionary* named = nullptr;
  ASSERT_EQ(db->getNamedObjectsDictionary(named, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(walk(named, AcRx::kDictCollated),
            (std::vector<std::string>{"ZED", "alpha", "Mid", "gone (not opened)"}));
  EXPECT_EQ(walk(named, AcRx::kDictSorted),
            (std::vector<std::string>{"Mid", "ZED", "alpha", "gone (not opened)"}));
  EXPECT_EQ(named->numEntries(), 4u);
  named->close();
}

TEST_F(DictionaryTest, SetAtPutsANewObjectIntoTheDrawing) {
  load(kNamed);
  AcDbDictionary* named = nullptr;
  ASSERT_EQ(db->getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
  AcDbDictionary* child = new AcDbDictionary;
  AcDbObjectId id;
  ASSERT_EQ(named->setAt("NEW", child, id), Acad::eOk);
  EXPECT_EQ(child->objectId(), id);
  EXPECT_EQ(child->ownerId(), named->objectId());
  EXPECT_TRUE(named->has("NEW"));
  EXPECT_FALSE(named->has("new"));
  EXPECT_EQ(named->remove("ZED"), Acad::eOk);
  EXPECT_EQ(named->getAt("ZED", id), Acad::eKeyNotFound);
  child->close();
  named->close();
  std::string text = save();
  EXPECT_NE(text.find("\"NEW\": {\n        \"type\": \"dictionary\""), std::string::npos) << text;
  EXPECT_EQ(text.find("\"ZED\""), std::string::npos) << text;
}

// An entry removed, its object put back under another name: the object is saved
// once, under the name of now.
TEST_F(DictionaryTest, AnObjectRemovedAndPutBackIsSavedUnderItsNewName) {
  load(kNamed);
  AcDbDictionary* named = nullptr;
  ASSERT_EQ(db->getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
  AcDbObject* xrecord = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(xrecord, idOf("D3"), AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(named->remove("Mid"), Acad::eOk);
  AcDbObjectId id;
  EXPECT_EQ(named->setAt("BACK", xrecord, id), Acad::eOk);
  EXPECT_EQ(id, idOf("D3"));
  xrecord->close();
  named->close();
  std::string text = save();
  EXPECT_EQ(text.find("\"Mid\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"BACK\": {"), std::string::npos) << text;
  EXPECT_EQ(text.find("\"handle\": \"D3\""), text.rfind("\"handle\": \"D3\"")) << text;
  std::string error;
  AcDbDatabase* read = hostdb::readDrawingText(text, "saved.json", &error);
  EXPECT_NE(read, nullptr) << error;
  delete read;
}

TEST_F(DictionaryTest, WriteWithoutAWriteOpenIsAViolation) {
  load(kNamed);
  AcDbDictionary* named = nullptr;
  ASSERT_EQ(db->getNamedObjectsDictionary(named, AcDb::kForRead), Acad::eOk);
  AcDbDictionary* child = new AcDbDictionary;
  AcDbObjectId id;
  // Refused: the dictionary keeps what it had, the new object stays the caller's.
  EXPECT_EQ(named->setAt("NEW", child, id), Acad::eNotOpenForWrite);
  EXPECT_TRUE(id.isNull());
  EXPECT_FALSE(named->has("NEW"));
  named->close();
  delete child;
  std::vector<std::string> v = taken();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_NE(v[0].find("setAt: AcDbDictionary"), std::string::npos) << v[0];
  EXPECT_NE(v[0].find("open for read; refused"), std::string::npos) << v[0];
}

// A dictionary far larger than its first index and name block, with names that
// outgrow a name block: every
// entry is found under its own name after removals around it, the walk keeps the
// order of adding, a name removed and added again goes to the end, and the names
// come back whole from a save.
TEST_F(DictionaryTest, ManyEntriesKeepTheirNamesAndPlacesThroughRemovals) {
  load(R"({ "namedObjects": { "entries": {
    "FIRST": { "type": "dictionary", "handle": "D1", "entries": {} }
  } } })");
  AcDbDictionary* named = nullptr;
  ASSERT_EQ(db->getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
  std::vector<std::string> names;
  for (int i = 0; i < 3000; ++i) names.push_back("E" + std::to_string(i));
  names.push_back(std::string(70000, 'L'));  // longer than the largest name block
  std::vector<AcDbObjectId> ids;
  for (const std::string& name : names) {
    AcDbDictionary* child = new AcDbDictionary;
    AcDbObjectId id;
    ASSERT_EQ(named->setAt(name.c_str(), child, id), Acad::eOk);
    child->close();
    ids.push_back(id);
  }
  for (size_t i = 0; i < 3000; i += 3) ASSERT_EQ(named->remove(names[i].c_str()), Acad::eOk);
  EXPECT_EQ(named->numEntries(), 1u + 3000 - 1000 + 1);
  for (size_t i = 0; i < names.size(); ++i) {
    AcDbObjectId id;
    bool removed = i < 3000 && i % 3 == 0;
    EXPECT_EQ(named->getAt(names[i].c_str(), id), removed ? Acad::eKeyNotFound : Acad::eOk)
        << names[i];
    if (!removed) {
      EXPECT_EQ(id, ids[i]) << names[i];
    }
  }
  // Added again after its removal: a new entry at the end of the walk.
  AcDbDictionary* again = new AcDbDictionary;
  AcDbObjectId againId;
  ASSERT_EQ(named->setAt("E0", again, againId), Acad::eOk);
  again->close();
  std::vector<std::string> order = walk(named, AcRx::kDictCollated);
  ASSERT_EQ(order.size(), named->numEntries());
  EXPECT_EQ(order[0], "FIRST");
  EXPECT_EQ(order[1], "E1");
  EXPECT_EQ(order.back(), "E0");
  named->close();

  std::string text = save();
  load(text);
  ASSERT_EQ(db->getNamedObjectsDictionary(named, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(walk(named, AcRx::kDictCollated), order);
  EXPECT_TRUE(named->has("E2"));
  EXPECT_FALSE(named->has("E3"));
  named->close();
}

}  // namespace
