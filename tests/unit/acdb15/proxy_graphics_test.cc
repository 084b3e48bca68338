// A proxy entity's graphics as kept after the read: names of records that the
// file defines further on, the fields of each entry as saved, and graphics that
// hold a proxy of their own.
#include <gtest/gtest.h>

#include <string>

#include "acdb15/entry_text.h"
#include "acdb15/object_state.h"
#include "acdb15/proxy_data.h"
#include "db_test_support.h"
#include "dbents.h"
#include "dbproxy.h"
#include "dbsymtb.h"
#include "unit/json_text.h"

namespace {

using ProxyGraphicsTest = dbtest::StrictTest;

// The graphics name a layer, a linetype and a block that come after them.
const char* const kLaterNames = R"({
  "blocks": [
    { "name": "*Model_Space", "entities": [
      { "type": "proxyEntity", "handle": "E1", "graphics": [
        { "type": "line", "layer": "LATER", "linetype": "DOTS", "start": [0, 0, 0], "end": [1, 0, 0] },
        { "type": "blockReference", "block": "PART", "position": [5, 5, 0] } ] } ] },
    { "name": "PART", "handle": "B1", "entities": [
      { "type": "circle", "center": [0, 0, 0], "radius": 1 } ] }
  ],
  "layers": [ { "name": "LATER", "handle": "A1" } ],
  "linetypes": [ { "name": "DOTS", "handle": "C1" } ]
})";

// Opens the object and gives it as a T, which the caller must check for null and close. The open
// is checked with EXPECT because ASSERT can't be used in a function that returns a value.
template <class T>
T* openFor(AcDbObjectId id, AcDb::OpenMode mode) {
  AcDbObject* o = nullptr;
  EXPECT_EQ(acdbOpenAcDbObject(o, id, mode), Acad::eOk);
  return T::cast(o);
}

// Gives the first "graphics" list found, going through blocks and entities in saved order, or ""
// if there is none. The compact form drops the layout but keeps the order of fields, so tests can
// compare whole strings. Needs a "blocks" member, and "entities" in each block it visits.
std::string savedGraphics(const std::string& saved) {
  hjson::Value root;
  std::string error;
  EXPECT_TRUE(testjson::parse(saved, &root, &error)) << error;
  for (const hjson::Value& block : root.find("blocks")->items())
    for (const hjson::Value& e : block.find("entities")->items())
      if (const hjson::Value* g = e.find("graphics")) return hjson::writeCompact(*g);
  return "";
}

TEST_F(ProxyGraphicsTest, NamesOfLaterRecordsAreFoundOnceTheFileIsRead) {
  load(kLaterNames);
  ASSERT_NE(db, nullptr);
  // Found at the end of the read, not looked up by name at explode: a renamed
  // layer is still the graphics' layer.
  AcDbLayerTableRecord* layer = openFor<AcDbLayerTableRecord>(idOf("A1"), AcDb::kForWrite);
  ASSERT_NE(layer, nullptr);
  // The rename comes between the read and the explode, so a lookup of "LATER" at explode would
  // find nothing; only an id kept since the read still leads to A1.
  EXPECT_EQ(layer->setName("RENAMED"), Acad::eOk);
  layer->close();

  AcDbProxyEntity* proxy = openFor<AcDbProxyEntity>(idOf("E1"), AcDb::kForRead);
  ASSERT_NE(proxy, nullptr);
  // Two rounds show that explode makes new entities each time and leaves the kept graphics as they
  // were, ready for the next explode and for the save.
  for (int round = 0; round < 2; ++round) {
    AcDbVoidPtrArray made;
    ASSERT_EQ(proxy->explode(made), Acad::eOk);
    ASSERT_EQ(made.length(), 2);
    // The array holds void pointers to AcDbEntity, so each must go back to that type first; only
    // then can the class's own cast tell what it is.
    AcDbLine* line = AcDbLine::cast(static_cast<AcDbEntity*>(made[0]));
    AcDbBlockReference* ref = AcDbBlockReference::cast(static_cast<AcDbEntity*>(made[1]));
    ASSERT_NE(line, nullptr);
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(line->layerId(), idOf("A1"));
    EXPECT_EQ(line->linetypeId(), idOf("C1"));
    EXPECT_EQ(ref->blockTableRecord(), idOf("B1"));
    EXPECT_EQ(ref->position(), AcGePoint3d(5, 5, 0));
    // The exploded entities were never added to the drawing, so they belong to the test.
    delete line;
    delete ref;
  }
  proxy->close();
  // Saved by the records' names of now.
  EXPECT_EQ(savedGraphics(save()),
            R"([{"type":"line","layer":"RENAMED","linetype":"DOTS","start":[0,0,0],"end":[1,0,0]},)"
            R"({"type":"blockReference","block":"PART","position":[5,5,0]}])");
}

TEST_F(ProxyGraphicsTest, ANameNoRecordHasIsRefusedAtItsPlace) {
  struct Row {
    const char* field;
    const char* message;
  } rows[] = {
      {R"("layer": "NONE")", "line 3, column 32: layer \"NONE\" does not exist"},
      {R"("linetype": "NONE")", "line 3, column 35: linetype \"NONE\" does not exist"},
  };
  for (const Row& r : rows) {
    std::string text = std::string(R"({ "blocks": [ { "name": "*Model_Space", "entities": [
  { "type": "proxyEntity", "graphics": [
    { "type": "line", )") + r.field + R"(, "start": [0, 0, 0], "end": [1, 0, 0] } ] } ] } ] })";
    std::string error;
    AcDbDatabase* read = hostdb::readDrawingText(text, "test.json", &error);
    EXPECT_EQ(read, nullptr) << r.field;
    delete read;
    EXPECT_EQ(error, std::string("test.json: ") + r.message);
  }
}

// The first entry has its radius before its type, to show that the order is the file's and not a
// fixed one. Colour 256 is saved where the entry gave it, and the entries without a colour get
// none.
TEST_F(ProxyGraphicsTest, SavedEntriesKeepTheFieldsTheyHadInTheirOrder) {
  load(R"({
    "layers": [ { "name": "WALLS" } ],
    "blocks": [ { "name": "*Model_Space", "entities": [
      { "type": "proxyEntity", "graphics": [
        { "radius": 0.5, "type": "circle", "layer": "WALLS", "center": [1, 1, 0] },
        { "type": "line", "start": [0, 0, 0], "end": [2, 0, 0], "color": 256 },
        { "type": "arc", "center": [0, 0, 0], "radius": 2, "startAngle": 0, "endAngle": 1.5,
          "normal": [0, 0, 1] },
        { "type": "text", "position": [1, 2, 0], "height": 2.5, "string": "DOOR" } ] } ] } ]
  })");
  ASSERT_NE(db, nullptr);
  const char* expected =
      R"([{"radius":0.5,"type":"circle","layer":"WALLS","center":[1,1,0]},)"
      R"({"type":"line","start":[0,0,0],"end":[2,0,0],"color":256},)"
      R"({"type":"arc","center":[0,0,0],"radius":2,"startAngle":0,"endAngle":1.5,"normal":[0,0,1]},)"
      R"({"type":"text","position":[1,2,0],"height":2.5,"string":"DOOR"}])";
  std::string first = save();
  EXPECT_EQ(savedGraphics(first), expected);
  // Reading the saved text and saving it again must give the same text whole, not just the same
  // graphics.
  load(first);
  EXPECT_EQ(save(), first);
}

TEST_F(ProxyGraphicsTest, AnUnknownFieldOfAGraphicsEntryIsNotSaved) {
  hostdb::ReadOptions options;
  std::string warnings;
  // Each warning is kept with a line end, so the comparison below also fails if the same field is
  // reported twice.
  options.warn = [&](const std::string& w) { warnings += w + "\n"; };
  std::string error;
  // Read directly, since the warnings need options of their own; the result goes into the
  // fixture's db because save() writes that drawing.
  db = hostdb::readDrawingText(R"({ "blocks": [ { "name": "*Model_Space", "entities": [
    { "type": "proxyEntity", "graphics": [
      { "type": "line", "start": [0, 0, 0], "note": "mine", "end": [1, 0, 0] } ] } ] } ] })",
                               "test.json", options, &error);
  ASSERT_NE(db, nullptr) << error;
  // Column 53 is where the value "mine" starts; the field's name starts at 45.
  EXPECT_EQ(warnings, "test.json: line 3, column 53: unknown field \"note\"\n");
  EXPECT_EQ(savedGraphics(save()), R"([{"type":"line","start":[0,0,0],"end":[1,0,0]}])");
  // With strict fields the same entry is a refusal.
  options.strictFields = true;
  // The same text and the same options but for strictFields, so the refusal differs from the
  // warning only in its outcome: same place, same wording, no drawing.
  AcDbDatabase* strict = hostdb::readDrawingText(
      R"({ "blocks": [ { "name": "*Model_Space", "entities": [
    { "type": "proxyEntity", "graphics": [
      { "type": "line", "start": [0, 0, 0], "note": "mine", "end": [1, 0, 0] } ] } ] } ] })",
      "test.json", options, &error);
  EXPECT_EQ(strict, nullptr);
  delete strict;
  EXPECT_EQ(error, "test.json: line 3, column 53: unknown field \"note\"");
}

TEST_F(ProxyGraphicsTest, AProxyAmongTheGraphicsKeepsItsOwnData) {
  // Written in the compact form that savedGraphics gives, so that one string serves both as the
  // input and as what is expected back.
  const char* inner =
      R"({"type":"proxyEntity","application":"INNER","size":[1,2],"graphics":[)"
      R"({"type":"line","start":[0,0,0],"end":[3,0,0]}]})";
  load(std::string(R"({ "blocks": [ { "name": "*Model_Space", "entities": [
    { "type": "proxyEntity", "handle": "E1", "graphics": [ )") + inner + R"( ] } ] } ] })");
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(savedGraphics(save()), std::string("[") + inner + "]");
  AcDbProxyEntity* proxy = openFor<AcDbProxyEntity>(idOf("E1"), AcDb::kForRead);
  ASSERT_NE(proxy, nullptr);
  AcDbVoidPtrArray made;
  ASSERT_EQ(proxy->explode(made), Acad::eOk);
  // The proxy can be closed here: what explode made stands apart from it and is used and deleted
  // below.
  proxy->close();
  ASSERT_EQ(made.length(), 1);
  AcDbProxyEntity* nested = AcDbProxyEntity::cast(static_cast<AcDbEntity*>(made[0]));
  ASSERT_NE(nested, nullptr);
  EXPECT_STREQ(nested->applicationDescription(), "INNER");
  AcDbVoidPtrArray lines;
  // The nested proxy is in no drawing, yet it has its own graphics and explodes like one that is.
  ASSERT_EQ(nested->explode(lines), Acad::eOk);
  ASSERT_EQ(lines.length(), 1);
  EXPECT_EQ(AcDbLine::cast(static_cast<AcDbEntity*>(lines[0]))->endPoint(), AcGePoint3d(3, 0, 0));
  delete static_cast<AcDbEntity*>(lines[0]);
  delete nested;
}

// A graphics entity that cannot be filed (here: filed for another drawing, so that
// its layer is an object of another drawing) stops the filing of the list, as
// text and as values alike, with the entity's reason.
TEST_F(ProxyGraphicsTest, AnEntityThatCannotBeFiledStopsTheList) {
  load(kLaterNames);
  ASSERT_NE(db, nullptr);
  std::string error;
  AcDbDatabase* other = hostdb::readDrawingText("{}", "other.json", &error);
  ASSERT_NE(other, nullptr) << error;
  AcDbProxyEntity* proxy = openFor<AcDbProxyEntity>(idOf("E1"), AcDb::kForRead);
  ASSERT_NE(proxy, nullptr);
  // A reference into the proxy's own data, so the proxy stays open until both rounds are done.
  const hostdb::ProxyGraphics& graphics = AcDbObjectState::proxyData(proxy).graphics;
  for (bool asText : {true, false}) {
    hostdb::EntryText text;
    text.open(0);
    hjson::Value entry = hjson::Value::object();
    // The filer is made for "other" while the line's layer, A1, lies in db; that mismatch is what
    // stops the filing. It writes either to the text or to the value entry, and both outlive it in
    // the round.
    hostdb::DrawingFiler filer = asText ? hostdb::DrawingFiler(other, &text, proxy)
                                        : hostdb::DrawingFiler(other, &entry, proxy);
    // Cleared so that the second round can't pass on the message left by the first.
    error.clear();
    EXPECT_FALSE(graphics.file(&filer, &error)) << (asText ? "text" : "values");
    EXPECT_EQ(error, "\"layer\" refers to an object of another drawing") << (asText ? "text" : "values");
  }
  proxy->close();
  delete other;
}

}  // namespace
