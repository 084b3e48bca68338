// A new drawing, system variables, entity names and the drawing file on disk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "acdb15/sysvars.h"
#include "acedads.h"
#include "db_test_support.h"
#include "dbdict.h"
#include "dbsymtb.h"

namespace {

using DatabaseTest = dbtest::StrictTest;

TEST_F(DatabaseTest, NewDrawingHasTheDefaultContents) {
  db = new AcDbDatabase;
  std::string text = save();
  for (const char* name : {"\"0\"", "\"ByLayer\"", "\"ByBlock\"", "\"Continuous\"",
                           "\"*Model_Space\"", "\"*Paper_Space\"", "\"namedObjects\"",
                           "\"CMDDIA\": 1", "\"CVPORT\": 2", "\"tilemode\": 1"})
    EXPECT_NE(text.find(name), std::string::npos) << name << "\n" << text;
  // An empty file reads as the same drawing.
  load("{}");
  EXPECT_EQ(save(), text);
}

TEST_F(DatabaseTest, MissingHandlesAreGivenAboveTheHighestAndNewOnesFollow) {
  load(R"({ "layers": [ { "name": "A" }, { "name": "B", "handle": "ff" } ] })");
  AcDbLayerTable* layers = nullptr;
  ASSERT_EQ(db->getSymbolTable(layers, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId a, b;
  layers->getAt("A", a);
  layers->getAt("B", b);
  EXPECT_EQ(b.handle().value(), 0xFFu);
  EXPECT_GT(a.handle().value(), 0xFFu);
  AcDbLayerTableRecord* c = new AcDbLayerTableRecord;
  c->setName("C");
  AcDbObjectId cid;
  ASSERT_EQ(layers->add(cid, c), Acad::eOk);
  c->close();
  layers->close();
  // Every handle the loader gave is below the first one a command takes.
  uint64_t highest = 0;
  for (uint64_t h = 1; h < cid.handle().value(); ++h) {
    AcDbObjectId id;
    if (db->getAcDbObjectId(id, false, AcDbHandle(h)) == Acad::eOk) highest = h;
  }
  EXPECT_EQ(cid.handle().value(), highest + 1);
}

// Objects without a handle in the file get theirs by part of the file, whatever
// the order of its keys (named objects first here) and however the parts take
// turns (each block, then its entities): tables' records before blocks, blocks
// before entities, entities before named objects, and in file order within a part.
TEST_F(DatabaseTest, MissingHandlesFollowThePartsOfTheFileNotItsOrder) {
  load(R"({
    "namedObjects": { "entries": { "N1": { "type": "xrecord", "data": [] },
                                   "N2": { "type": "xrecord", "data": [] } } },
    "blocks": [
      { "name": "B1", "entities": [ { "type": "line", "start": [0,0,0], "end": [1,0,0] } ] },
      { "name": "B2", "entities": [ { "type": "line", "start": [0,0,0], "end": [2,0,0] } ] }
    ],
    "linetypes": [ { "name": "DASH" } ],
    "layers": [ { "name": "A" } ]
  })");
  auto handleOf = [](AcDbObjectId id) { return id.handle().value(); };
  AcDbLayerTable* layers = nullptr;
  AcDbLinetypeTable* linetypes = nullptr;
  AcDbBlockTable* blocks = nullptr;
  AcDbDictionary* named = nullptr;
  ASSERT_EQ(db->getLayerTable(layers, AcDb::kForRead), Acad::eOk);
  ASSERT_EQ(db->getLinetypeTable(linetypes, AcDb::kForRead), Acad::eOk);
  ASSERT_EQ(db->getBlockTable(blocks, AcDb::kForRead), Acad::eOk);
  ASSERT_EQ(db->getNamedObjectsDictionary(named, AcDb::kForRead), Acad::eOk);
  AcDbObjectId a, dash, b1, b2, n1, n2;
  layers->getAt("A", a);
  linetypes->getAt("DASH", dash);
  blocks->getAt("B1", b1);
  blocks->getAt("B2", b2);
  named->getAt("N1", n1);
  named->getAt("N2", n2);
  std::vector<AcDbObjectId> lines;
  for (AcDbObjectId block : {b1, b2}) {
    AcDbBlockTableRecord* record = nullptr;
    ASSERT_EQ(acdbOpenObject(record, block, AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecordIterator* it = nullptr;
    ASSERT_EQ(record->newIterator(it), Acad::eOk);
    for (; !it->done(); it->step()) {
      AcDbObjectId id;
      it->getEntityId(id);
      lines.push_back(id);
    }
    delete it;
    record->close();
  }
  ASSERT_EQ(lines.size(), 2u);
  std::vector<uint64_t> handles = {handleOf(layers->objectId()), handleOf(a), handleOf(dash),
                                   handleOf(b1), handleOf(b2), handleOf(lines[0]),
                                   handleOf(lines[1]), handleOf(n1), handleOf(n2)};
  layers->close();
  linetypes->close();
  blocks->close();
  named->close();
  for (size_t i = 1; i < handles.size(); ++i) EXPECT_LT(handles[i - 1], handles[i]) << i;
}

// Two drawings filled in turns, each past several chunks of stubs: every id, the
// ids named by handle before their objects too, reports its own drawing, and each
// handle finds its own object.
TEST_F(DatabaseTest, IdsOfTwoDrawingsKnowTheirDrawing) {
  db = new AcDbDatabase;
  AcDbDatabase* other = new AcDbDatabase;
  AcDbDatabase* both[] = {db, other};
  std::vector<AcDbObjectId> ids[2];
  for (int i = 0; i < 3000; ++i) {
    for (int k = 0; k < 2; ++k) {
      AcDbLayerTable* layers = nullptr;
      ASSERT_EQ(both[k]->getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
      AcDbLayerTableRecord* r = new AcDbLayerTableRecord;
      r->setName(("L" + std::to_string(i)).c_str());
      AcDbObjectId id;
      ASSERT_EQ(layers->add(id, r), Acad::eOk);
      r->close();
      layers->close();
      ids[k].push_back(id);
      AcDbObjectId named;  // a handle named before any object has it
      ASSERT_EQ(both[k]->getAcDbObjectId(named, true, AcDbHandle(0x100000 + i)), Acad::eOk);
      ids[k].push_back(named);
    }
  }
  for (int k = 0; k < 2; ++k) {
    for (AcDbObjectId id : ids[k]) {
      ASSERT_EQ(id.database(), both[k]) << id.handle().value();
      AcDbObjectId again;
      ASSERT_EQ(both[k]->getAcDbObjectId(again, false, id.handle()), Acad::eOk);
      ASSERT_EQ(again, id);
    }
  }
  delete other;
}

TEST_F(DatabaseTest, SystemVariablesIgnoreCaseAndHoldSixteenBits) {
  load(R"({ "tilemode": 0, "sysvars": { "cmddia": 0 } })");
  hostdb::SysVar v;
  ASSERT_TRUE(hostdb::getSysVar(db, "CMDDIA", &v));
  EXPECT_EQ(v.value, 0);
  ASSERT_TRUE(hostdb::getSysVar(db, "CvPort", &v));
  EXPECT_EQ(v.value, 2);
  ASSERT_TRUE(hostdb::getSysVar(db, "tilemode", &v));
  EXPECT_EQ(v.value, 0);
  EXPECT_FALSE(db->tilemode());
  hostdb::SysVar set;
  set.value = 70000;  // 0x11170 -> 0x1170
  hostdb::setSysVar(db, "users1", set);
  ASSERT_TRUE(hostdb::getSysVar(db, "USERS1", &v));
  EXPECT_EQ(v.value, 0x1170);
  set.value = 1;
  hostdb::setSysVar(db, "TileMode", set);
  EXPECT_TRUE(db->tilemode());
  EXPECT_FALSE(hostdb::getSysVar(db, "NOSUCH", &v));
  std::string text = save();
  EXPECT_NE(text.find("\"USERS1\": 4464"), std::string::npos) << text;
  EXPECT_NE(text.find("\"tilemode\": 1"), std::string::npos) << text;
}

TEST_F(DatabaseTest, EntityNamesCarryTheHandlesTwoHalves) {
  load(R"({ "blocks": [ { "name": "*Model_Space", "entities": [
    { "type": "line", "handle": "123456789AB" } ] } ] })");
  ads_name name;
  ASSERT_EQ(acdbGetAdsName(name, idOf("123456789AB")), Acad::eOk);
  EXPECT_EQ(static_cast<uint32_t>(name[0]), 0x456789ABu);
  EXPECT_EQ(name[1], 0x123);
  AcDbObjectId id;
  ASSERT_EQ(acdbGetObjectId(id, name), Acad::eOk);
  EXPECT_EQ(id, idOf("123456789AB"));
  name[0] = 0x7777;
  EXPECT_EQ(acdbGetObjectId(id, name), Acad::eUnknownHandle);
}

std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(DatabaseTest, DrawingFileIsWrittenBesideAndRenamedIn) {
  char dir[] = "/tmp/acdb15testXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string path = std::string(dir) + "/drawing.json";
  load(R"({ "layers": [ { "name": "KEEP" } ] })");
  std::string error;
  ASSERT_TRUE(hostdb::writeDrawingFile(db, path, &error)) << error;
  EXPECT_EQ(slurp(path), save());
  // Saved over itself, read back from disk.
  AcDbDatabase* again = hostdb::readDrawingFile(path, &error);
  ASSERT_NE(again, nullptr) << error;
  ASSERT_TRUE(hostdb::writeDrawingFile(again, path, &error)) << error;
  delete again;
  EXPECT_EQ(slurp(path), save());
  // A folder that is not there: a message, and nothing left behind.
  EXPECT_FALSE(hostdb::writeDrawingFile(db, std::string(dir) + "/no/such.json", &error));
  EXPECT_EQ(error.find(std::string(dir) + "/no/such.json: cannot be written"), 0u) << error;
  EXPECT_EQ(hostdb::readDrawingFile(std::string(dir) + "/absent.json", &error), nullptr);
  EXPECT_EQ(error, std::string(dir) + "/absent.json: cannot be read: No such file or directory");
  std::remove(path.c_str());
  EXPECT_EQ(rmdir(dir), 0) << "a temporary file was left in the folder";
}

}  // namespace
