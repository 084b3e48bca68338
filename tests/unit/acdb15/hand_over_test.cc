// handOverTo: the new object takes the old one's id, owner, place, extended data
// and extension dictionary; the old one leaves the drawing for its caller.
#include <gtest/gtest.h>

#include "acutads.h"
#include "db_test_support.h"
#include "dbdict.h"
#include "dbents.h"
#include "dbproxy.h"
#include "dbsymtb.h"

namespace {

using HandOverTest = dbtest::StrictTest;

// Proxy B1 lies between two lines so that a change of place shows, and C1 is reached through the
// entry "P" so that its owner's link can be followed.
const char* const kProxies = R"({
  "blocks": [ { "name": "*Model_Space", "entities": [
    { "type": "line", "handle": "B0", "start": [0, 0, 0], "end": [1, 0, 0] },
    { "type": "proxyEntity", "handle": "B1", "application": "ACME", "color": 5,
      "xdata": [[1001, "ACME"], [1070, 12]],
      "extensionDictionary": { "type": "dictionary", "handle": "B2", "entries": {} },
      "graphics": [ { "type": "line", "start": [0, 0, 0], "end": [2, 0, 0] } ] },
    { "type": "line", "handle": "B3", "start": [0, 0, 0], "end": [3, 0, 0] }
  ] } ],
  "namedObjects": { "entries": { "P": { "type": "proxyObject", "handle": "C1" } } }
})";

TEST_F(HandOverTest, NewObjectTakesIdOwnerPlaceXDataAndExtensionDictionary) {
  load(kProxies);
  AcDbObjectId id = idOf("B1");
  AcDbEntity* proxy = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(proxy, id, AcDb::kForWrite), Acad::eOk);
  // Taken before the hand-over, while the proxy still belongs to the block.
  AcDbObjectId owner = proxy->ownerId();
  AcDbBlockReference* ref = new AcDbBlockReference;
  // The two flags ask for the extended data and the extension dictionary to go along.
  ASSERT_EQ(proxy->handOverTo(ref, true, true), Acad::eOk);

  EXPECT_EQ(ref->objectId(), id);
  EXPECT_EQ(ref->ownerId(), owner);
  // The new object comes out open for write without a call to open it, so it has to be closed like
  // any opened object.
  EXPECT_TRUE(ref->isWriteEnabled());
  EXPECT_EQ(ref->extensionDictionary(), idOf("B2"));
  // The chain starts with the application's name, so the value 12 is in the second item. The chain
  // is the caller's to free.
  resbuf* xdata = ref->xData("ACME");
  ASSERT_NE(xdata, nullptr);
  ASSERT_NE(xdata->rbnext, nullptr);
  EXPECT_EQ(xdata->rbnext->resval.rint, 12);
  acutRelRb(xdata);
  // The proxy is back to the state of an object never added, with its data and dictionary gone to
  // ref.
  EXPECT_TRUE(proxy->isNewObject());
  EXPECT_EQ(proxy->xData(), nullptr);
  EXPECT_TRUE(proxy->extensionDictionary().isNull());
  delete proxy;  // out of the drawing: its caller's to delete
  EXPECT_EQ(ref->close(), Acad::eOk);

  // The id keeps its place in the block's list.
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(acdbOpenObject(space, owner, AcDb::kForRead), Acad::eOk);
  AcDbBlockTableRecordIterator* it = nullptr;
  ASSERT_EQ(space->newIterator(it), Acad::eOk);
  std::vector<std::string> order;
  for (; !it->done(); it->step()) {
    AcDbEntity* e = nullptr;
    // This needs ref closed above: an object open for write cannot be opened for read as well.
    ASSERT_EQ(it->getEntity(e, AcDb::kForRead), Acad::eOk);
    order.push_back(e->isA()->name());
    e->close();
  }
  delete it;
  space->close();
  EXPECT_EQ(order, (std::vector<std::string>{"AcDbLine", "AcDbBlockReference", "AcDbLine"}));
  std::string text = save();
  // Type and handle are matched as adjacent lines, which ties B1 to the block reference and not
  // just to some object in the file.
  EXPECT_NE(text.find("\"type\": \"blockReference\",\n          \"handle\": \"B1\""),
            std::string::npos) << text;
}

TEST_F(HandOverTest, ObjectHandedOutAndNotDeletedIsReported) {
  load(kProxies);
  AcDbObject* proxy = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(proxy, idOf("C1"), AcDb::kForWrite), Acad::eOk);
  AcDbDictionary* replacement = new AcDbDictionary;
  // Without flags the defaults apply.
  ASSERT_EQ(proxy->handOverTo(replacement), Acad::eOk);
  replacement->close();
  // The old object's open no longer counts as an open drawing object.
  hoststrict::commandEnded("DEMO");
  // The whole list is compared, so a further report that the proxy is still open would fail here
  // too.
  EXPECT_EQ(taken(), std::vector<std::string>{
                         "contract violation: DEMO: AcDbProxyObject C1 (handed out): "
                         "handed out of the drawing and not deleted when the command returned"});
  // Deleted only after the command's end; an earlier delete would leave nothing to report.
  delete proxy;
  // The dictionary entry now leads to the new object.
  AcDbDictionary* named = nullptr;
  ASSERT_EQ(db->getNamedObjectsDictionary(named, AcDb::kForRead), Acad::eOk);
  AcDbObjectId entry;
  EXPECT_EQ(named->getAt("P", entry), Acad::eOk);
  // The entry still holds the id C1; only the object behind that id has changed.
  EXPECT_EQ(entry, idOf("C1"));
  named->close();
  AcDbObject* now = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(now, entry, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(now->isKindOf(AcDbDictionary::desc()));
  now->close();
}

// Each refusal has its own status: no target, the object itself, a target already in the drawing,
// and a source that is in none.
TEST_F(HandOverTest, RefusesWhatCannotBeHandedOver) {
  load(kProxies);
  AcDbObject *line = nullptr, *other = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(line, idOf("B0"), AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(acdbOpenAcDbObject(other, idOf("B3"), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(line->handOverTo(nullptr), Acad::eNullObjectPointer);
  EXPECT_EQ(line->handOverTo(line), Acad::eSelfReference);
  EXPECT_EQ(line->handOverTo(other), Acad::eAlreadyInDb);
  AcDbLine* fresh = new AcDbLine;
  AcDbLine* lonely = new AcDbLine;
  EXPECT_EQ(fresh->handOverTo(lonely), Acad::eNotInDatabase);
  // A refused hand-over takes neither object, so both are still the test's to delete.
  delete fresh;
  delete lonely;
  line->close();
  other->close();
}

}  // namespace
