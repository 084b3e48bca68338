// Proxies: explode makes fresh entities; a module's objects become proxies of its
// application when its class goes, and save as they did before.
#include <gtest/gtest.h>

#include <string>

#include "acrx15/strict.h"
#include "acutads.h"
#include "db_test_support.h"
#include "dbdict.h"
#include "dbents.h"
#include "dbproxy.h"
#include "dbsymtb.h"

namespace {

using ProxyTest = dbtest::StrictTest;

// The proxy entity E1 has no application field, and WALLS has no handle, so the test has to get
// the layer's id by name.
const char* const kGraphics = R"({
  "layers": [ { "name": "WALLS" } ],
  "blocks": [ { "name": "*Model_Space", "entities": [
    { "type": "proxyEntity", "handle": "E1", "graphics": [
      { "type": "line", "layer": "WALLS", "color": 2, "start": [0, 0, 0], "end": [4, 0, 0] },
      { "type": "circle", "center": [1, 1, 0], "radius": 0.5 } ] }
  ] } ],
  "namedObjects": { "entries": { "P": { "type": "proxyObject", "handle": "E2" } } }
})";

TEST_F(ProxyTest, ExplodeMakesFreshEntitiesEachTime) {
  load(kGraphics);
  AcDbEntity* proxy = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(proxy, idOf("E1"), AcDb::kForRead), Acad::eOk);
  // With no application in the file the description is null, not an empty text.
  EXPECT_EQ(AcDbProxyEntity::cast(proxy)->applicationDescription(), nullptr);
  AcDbVoidPtrArray first, second;
  ASSERT_EQ(proxy->explode(first), Acad::eOk);
  ASSERT_EQ(proxy->explode(second), Acad::eOk);
  proxy->close();
  ASSERT_EQ(first.length(), 2);
  ASSERT_EQ(second.length(), 2);
  AcDbLayerTable* layers = nullptr;
  ASSERT_EQ(db->getSymbolTable(layers, AcDb::kForRead), Acad::eOk);
  AcDbObjectId walls;
  ASSERT_EQ(layers->getAt("WALLS", walls), Acad::eOk);
  layers->close();
  for (int i = 0; i < 2; ++i) {
    // Different pointers show that the two calls share no entity. The changed end point further
    // down then shows that they share no data either.
    EXPECT_NE(first[i], second[i]);
    AcDbEntity* e = static_cast<AcDbEntity*>(first[i]);
    EXPECT_TRUE(e->isNewObject());
  }
  AcDbLine* line = AcDbLine::cast(static_cast<AcDbEntity*>(first[0]));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->layerId(), walls);
  EXPECT_EQ(line->colorIndex(), 2);
  EXPECT_EQ(line->endPoint(), AcGePoint3d(4, 0, 0));
  EXPECT_NE(AcDbCircle::cast(static_cast<AcDbEntity*>(first[1])), nullptr);
  // A change to one copy leaves the graphics as they were.
  line->setEndPoint(AcGePoint3d(9, 9, 9));
  EXPECT_EQ(AcDbLine::cast(static_cast<AcDbEntity*>(second[0]))->endPoint(), AcGePoint3d(4, 0, 0));
  // None of the four entities entered the database, so the test deletes each one, through
  // AcDbEntity* because a void pointer cannot be deleted properly.
  for (int i = 0; i < 2; ++i) {
    delete static_cast<AcDbEntity*>(first[i]);
    delete static_cast<AcDbEntity*>(second[i]);
  }
}

// A module's class with two items of its own.
class TestThing : public AcDbObject {
 public:
  // Filled by the test from newAcRxClass. isA() returns it, so it must be set before the host
  // makes a TestThing.
  static AcRxClass* gClass;
  // Counts destructor runs, which lets the test see that the real objects are gone and not merely
  // hidden behind proxies.
  static int gDestroyed;
  static AcRxObject* make() { return new TestThing; }
  AcRxClass* isA() const override { return gClass; }
  ~TestThing() override { ++gDestroyed; }
  // Writes the base class's data first, then the count, then the label. dwgInFields must read in
  // exactly this order, and the "fields" lists in the drawing below follow it too: [5, "five"].
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override {
    assertReadEnabled();
    Acad::ErrorStatus es = AcDbObject::dwgOutFields(filer);
    if (es != Acad::eOk) return es;
    filer->writeInt32(mCount);
    filer->writeString(mLabel.c_str());
    return filer->filerStatus();
  }
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override {
    assertWriteEnabled();
    Acad::ErrorStatus es = AcDbObject::dwgInFields(filer);
    if (es != Acad::eOk) return es;
    filer->readInt32(&mCount);
    char* label = nullptr;
    // The filer hands over an allocated text, which is copied into mLabel and then freed. If no
    // text comes, mLabel keeps its value, and freeing null does nothing.
    filer->readString(&label);
    if (label) mLabel = label;
    std::free(label);
    return filer->filerStatus();
  }
  Adesk::Int32 mCount = 0;
  std::string mLabel;
};
AcRxClass* TestThing::gClass = nullptr;
int TestThing::gDestroyed = 0;

// T carries everything that must survive the change to a proxy: the erased flag, xdata, an
// extension dictionary and its own fields. U is a plain object whose values are checked while the
// class is still there.
const char* const kModuleObjects = R"({
  "namedObjects": { "entries": {
    "T": { "type": "object", "class": "TestThing", "handle": "F1", "erased": true,
           "xdata": [[1001, "TESTAPP"], [1000, "kept"]],
           "extensionDictionary": { "type": "dictionary", "handle": "F2", "entries": {} },
           "fields": [5, "five"] },
    "U": { "type": "object", "class": "TestThing", "handle": "F3", "fields": [6, "six"] }
  } }
})";

TEST_F(ProxyTest, DeletedClassLeavesProxiesThatSaveTheSameEntries) {
  // The class is registered and the hierarchy rebuilt before the drawing is loaded, so that the
  // entries become real TestThing objects. The last argument is the application's name, which the
  // save writes and the proxies report later.
  TestThing::gClass = newAcRxClass("TestThing", "AcDbObject", 0, &TestThing::make, "TESTTHING",
                                   "TESTAPP");
  acrxBuildClassHierarchy();
  TestThing::gDestroyed = 0;
  load(kModuleObjects);
  AcDbObject* o = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(o, idOf("F3"), AcDb::kForRead), Acad::eOk);
  ASSERT_EQ(o->isA(), TestThing::gClass);
  EXPECT_EQ(static_cast<TestThing*>(o)->mCount, 6);
  EXPECT_EQ(static_cast<TestThing*>(o)->mLabel, "six");
  o->close();
  std::string before = save();
  EXPECT_NE(before.find("\"application\": \"TESTAPP\""), std::string::npos) << before;

  deleteAcRxClass(TestThing::gClass);
  TestThing::gClass = nullptr;
  // Both objects count, including T, which is erased.
  EXPECT_EQ(TestThing::gDestroyed, 2);
  // F1 is still erased as a proxy, so the open has to ask for erased objects.
  ASSERT_EQ(acdbOpenAcDbObject(o, idOf("F1"), AcDb::kForRead, true), Acad::eOk);
  AcDbProxyObject* proxy = AcDbProxyObject::cast(o);
  ASSERT_NE(proxy, nullptr);
  EXPECT_STREQ(proxy->applicationDescription(), "TESTAPP");
  EXPECT_STREQ(proxy->originalClassName(), "TestThing");
  EXPECT_TRUE(proxy->isErased());
  EXPECT_EQ(proxy->extensionDictionary(), idOf("F2"));
  resbuf* xdata = proxy->xData("TESTAPP");
  ASSERT_NE(xdata, nullptr);
  // The caller owns the list that xData returns and releases it with acutRelRb.
  acutRelRb(xdata);
  o->close();
  std::string after = save();
  EXPECT_EQ(before, after);
  // Read again without the module, the entries come back as the same proxies.
  load(after);
  EXPECT_EQ(save(), after);
}

// A careless module points its class's descriptor elsewhere (here its parent's)
// before the host deletes the class: the objects entered as of that class become
// proxies all the same.
TEST_F(ProxyTest, ObjectsEnteredAsADeletedClassBecomeProxiesWhateverTheirIsASays) {
  AcRxClass* cls = newAcRxClass("TestThing", "AcDbObject", 0, &TestThing::make, "TESTTHING",
                                "TESTAPP");
  acrxBuildClassHierarchy();
  TestThing::gClass = cls;
  load(kModuleObjects);
  TestThing::gClass = AcDbObject::desc();
  deleteAcRxClass(cls);
  TestThing::gClass = nullptr;
  for (const char* handle : {"F1", "F3"}) {
    AcDbObject* o = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(o, idOf(handle), AcDb::kForRead, true), Acad::eOk);
    AcDbProxyObject* proxy = AcDbProxyObject::cast(o);
    EXPECT_NE(proxy, nullptr) << handle;
    if (proxy) EXPECT_STREQ(proxy->originalClassName(), "TestThing");
    o->close();
  }
}

// Proxies that stand for the same application or class share its texts: a text
// a module was given stays good, and lent, after the proxy it came from is gone,
// and a text with a NUL inside saves whole.
TEST_F(ProxyTest, SharedApplicationTextsOutliveTheirProxies) {
  const char* const kTwo = R"({ "namedObjects": { "entries": {
    "A": { "type": "proxyObject", "handle": "A1", "application": "SHARED" },
    "B": { "type": "object", "handle": "A2", "class": "TzGone", "application": "SHARED" },
    "C": { "type": "proxyObject", "handle": "A3", "application": "NUL\u0000INSIDE" } } } })";
  load(kTwo);
  AcDbProxyObject* a = nullptr;
  AcDbProxyObject* b = nullptr;
  ASSERT_EQ(acdbOpenObject(a, idOf("A1"), AcDb::kForRead), Acad::eOk);
  ASSERT_EQ(acdbOpenObject(b, idOf("A2"), AcDb::kForRead), Acad::eOk);
  const char* fromA = a->applicationDescription();
  EXPECT_STREQ(fromA, "SHARED");
  // Compares the pointers, not the characters: both proxies must lend the very same text.
  EXPECT_EQ(fromA, b->applicationDescription());
  EXPECT_STREQ(a->originalClassName(), "");
  EXPECT_STREQ(b->originalClassName(), "TzGone");
  a->close();
  b->close();
  std::string text = save();
  EXPECT_NE(text.find("\"application\": \"NUL\\u0000INSIDE\""), std::string::npos) << text;
  // B goes back out as "object", the type it was read with, although it is held as a proxy.
  EXPECT_NE(text.find("\"type\": \"object\""), std::string::npos) << text;
  load(text);  // the first drawing and its proxies are gone
  // Reading through fromA is valid here only because the text is kept apart from the proxies that
  // lent it.
  EXPECT_STREQ(fromA, "SHARED");
  EXPECT_STREQ(hoststrict::lentAs(fromA), "the application of a proxy");
  EXPECT_EQ(save(), text);
}

}  // namespace
