// Faults on demand reach the database's operations; a failing status changes
// nothing else, and a faulted close still closes.
#include <gtest/gtest.h>

#include "acedads.h"
#include "db_test_support.h"
#include "dbdict.h"
#include "dbents.h"
#include "dbsymtb.h"

namespace {

using FaultTest = dbtest::StrictTest;

// The handles are fixed so that faults and idOf can name each object: 51 the layer, 52 model
// space, 53 the line, 54 the block reference, 55 the named-objects dictionary, 56 its xrecord. The
// block reference names no block of its own.
const char* const kDrawing = R"({
  "layers": [ { "name": "L1", "handle": "51" } ],
  "blocks": [ { "name": "*Model_Space", "handle": "52", "entities": [
    { "type": "line", "handle": "53", "layer": "L1" },
    { "type": "blockReference", "handle": "54" } ] } ],
  "namedObjects": { "handle": "55", "entries": { "K": { "type": "xrecord", "handle": "56" } } }
})";

// A fault is written as call, then optionally ":" and a target, optionally "#" and a count, then
// "=" and what the call gives. The ASSERT leaves only this helper: on a fault that is refused the
// test is marked failed but its body runs on.
void arm(const char* text) {
  std::string error;
  ASSERT_TRUE(hostfault::add(text, &error)) << error;
}

TEST_F(FaultTest, FailingStatusLeavesTheObjectAsItWas) {
  load(kDrawing);
  arm("upgradeOpen:53=5");
  AcDbObject* line = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(line, idOf("53"), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(line->upgradeOpen(), 5);
  // The object is still open for read after the failed upgrade, so the one close below is enough
  // to end the open.
  EXPECT_FALSE(line->isWriteEnabled());
  EXPECT_EQ(line->close(), Acad::eOk);
  AcDbObject* other = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(other, idOf("54"), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(other->upgradeOpen(), Acad::eOk) << "the fault names 53 only";
  other->close();
}

TEST_F(FaultTest, FaultedCloseClosesAllTheSame) {
  load(kDrawing);
  arm("close:53=31");
  AcDbObject* line = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(line, idOf("53"), AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(line->close(), 31);
  // This open is the proof: had the close that returned 31 left the line open for write, a second
  // open for write would be refused.
  ASSERT_EQ(acdbOpenAcDbObject(line, idOf("53"), AcDb::kForWrite), Acad::eOk);
  // The fault has no count, so it would meet the second close as well; it has to go before that
  // close can return eOk.
  hostfault::clear();
  EXPECT_EQ(line->close(), Acad::eOk);
}

TEST_F(FaultTest, OnlyTheNthMatchingCallFails) {
  load(kDrawing);
  arm("acdbOpenAcDbObject#2=8");
  AcDbObject* o = nullptr;
  EXPECT_EQ(acdbOpenAcDbObject(o, idOf("53"), AcDb::kForRead), Acad::eOk);
  o->close();
  // close() leaves the caller's pointer as it was. Without this reset the check for null after the
  // failing open would see the old address.
  o = nullptr;
  EXPECT_EQ(acdbOpenAcDbObject(o, idOf("53"), AcDb::kForRead), 8);
  EXPECT_EQ(o, nullptr);
  EXPECT_EQ(acdbOpenAcDbObject(o, idOf("53"), AcDb::kForRead), Acad::eOk);
  o->close();
}

// The test compares "what" with the strings of its branches, so a new row needs the exact spelling
// of one of them, or a branch of its own.
struct TargetCase {
  const char* fault;
  const char* what;  // which call it reaches
};

// The fixture is already a gtest Test through StrictTest, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class FaultTargets : public dbtest::StrictTest, public ::testing::WithParamInterface<TargetCase> {};

// Each container and each name form reaches its call.
TEST_P(FaultTargets, NameTheObjectOfTheCall) {
  load(kDrawing);
  arm(GetParam().fault);
  std::string what = GetParam().what;
  AcDbBlockTable* blocks = nullptr;
  AcDbDictionary* named = nullptr;
  AcDbObject* o = nullptr;
  if (what == "BlockTable") {
    EXPECT_EQ(db->getSymbolTable(blocks, AcDb::kForRead), 5);
  } else if (what == "NamedObjects") {
    EXPECT_EQ(db->getNamedObjectsDictionary(named, AcDb::kForRead), 5);
  } else if (what == "layer by name") {
    // The call gets only an id, yet the fault says "l1": the target is matched against the name of
    // the object opened, in any case.
    EXPECT_EQ(acdbOpenAcDbObject(o, idOf("51"), AcDb::kForRead), 5);
  } else if (what == "getAt") {
    ASSERT_EQ(db->getSymbolTable(blocks, AcDb::kForRead), Acad::eOk);
    AcDbObjectId id;
    // Here the target is the key asked for, not the table's own name, so the next call on the same
    // table, with another key, goes through.
    EXPECT_EQ(blocks->getAt("*Model_Space", id), 5);
    EXPECT_EQ(blocks->getAt("*Paper_Space", id), Acad::eOk);
    blocks->close();
  } else if (what == "newIterator") {
    ASSERT_EQ(db->getNamedObjectsDictionary(named, AcDb::kForRead), Acad::eOk);
    // A dictionary's newIterator returns the iterator itself and has no status to give, so the
    // fault shows as null; the block record's version below returns the 5.
    EXPECT_EQ(named->newIterator(), nullptr);
    named->close();
  } else if (what == "block iterator") {
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, idOf("52"), AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecordIterator* it = nullptr;
    EXPECT_EQ(space->newIterator(it), 5);
    EXPECT_EQ(it, nullptr);
    space->close();
  }
  EXPECT_EQ(o, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FaultTargets,
    ::testing::Values(TargetCase{"getSymbolTable:BlockTable=5", "BlockTable"},
                      TargetCase{"getNamedObjectsDictionary:namedobjects=5", "NamedObjects"},
                      TargetCase{"acdbOpenAcDbObject:l1=5", "layer by name"},
                      TargetCase{"getAt:*model_space=5", "getAt"},
                      TargetCase{"newIterator:55=5", "newIterator"},
                      TargetCase{"newIterator:*Model_Space=5", "block iterator"}));

// Were one call counted twice, say once in an inner call, count 2 would fall within the first
// newIterator and "first" would be null instead of "second".
TEST_F(FaultTest, DictionaryIteratorFaultCountsOneCallEach) {
  load(kDrawing);
  arm("newIterator:55#2=5");
  AcDbDictionary* named = nullptr;
  ASSERT_EQ(db->getNamedObjectsDictionary(named, AcDb::kForRead), Acad::eOk);
  AcDbDictionaryIterator* first = named->newIterator();
  AcDbDictionaryIterator* second = named->newIterator();
  AcDbDictionaryIterator* third = named->newIterator();
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(second, nullptr);
  EXPECT_NE(third, nullptr);
  delete first;
  delete third;
  named->close();
}

TEST_F(FaultTest, IdShapedFaultsGiveAnotherObjectsId) {
  load(kDrawing);
  arm("ownerId:53=@55");
  arm("layerId=null");
  arm("blockTableRecord:54=@52");
  AcDbEntity* line = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(line, idOf("53"), AcDb::kForRead), Acad::eOk);
  // The line's real owner is model space, 52, so 55 can come only from the fault.
  EXPECT_EQ(line->ownerId(), idOf("55"));
  EXPECT_TRUE(line->layerId().isNull());
  EXPECT_EQ(line->blockId(), idOf("52")) << "blockId is not the faulted call";
  line->close();
  AcDbEntity* ref = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(ref, idOf("54"), AcDb::kForRead), Acad::eOk);
  // The reference in kDrawing names no block, so the 52 is the fault's doing.
  EXPECT_EQ(AcDbBlockReference::cast(ref)->blockTableRecord(), idOf("52"));
  ref->close();
}

TEST_F(FaultTest, FilingFaultsStopTheSaveWithAMessage) {
  load(kDrawing);
  arm("dwgOutFields:56=20");
  std::string text, error;
  EXPECT_FALSE(hostdb::writeDrawingText(db, &text, &error));
  EXPECT_EQ(error, "handle 56: AcDbXrecord could not be saved: eFilerError");
  // Without this the save below would stop at handle 56 again and there would be no good text to
  // read back.
  hostfault::clear();
  arm("dwgInFields:53=20");
  std::string good = save();
  AcDbDatabase* again = hostdb::readDrawingText(good, "again.json", &error);
  EXPECT_EQ(again, nullptr);
  delete again;
  // The line number depends on how the save lays out its text, so only the parts around it are
  // checked.
  EXPECT_NE(error.find("again.json: line"), std::string::npos) << error;
  EXPECT_NE(error.find("AcDbLine 53 could not be read: eFilerError"), std::string::npos) << error;
}

TEST_F(FaultTest, EntityNameFaultLeavesTheIdAsPassed) {
  load(kDrawing);
  ads_name line, ref;
  // Both names are taken before a fault is armed, and then serve all the cases.
  ASSERT_EQ(acdbGetAdsName(line, idOf("53")), Acad::eOk);
  ASSERT_EQ(acdbGetAdsName(ref, idOf("54")), Acad::eOk);
  struct Case {
    const char* fault;
    Acad::ErrorStatus line;  // the status for the line's name
    const char* lineGives;   // the handle of the id it gives, "null", or "" for the id as passed
    Acad::ErrorStatus ref;
  } cases[] = {
      {"acdbGetObjectId=5", Acad::ErrorStatus(5), "", Acad::ErrorStatus(5)},
      {"acdbGetObjectId:53=5", Acad::ErrorStatus(5), "", Acad::eOk},
      {"acdbGetObjectId:53=@56", Acad::eOk, "56", Acad::eOk},
      {"acdbGetObjectId:53=null", Acad::eOk, "null", Acad::eOk},
      {"acdbGetObjectId#2=5", Acad::eOk, "53", Acad::ErrorStatus(5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    // Each case starts afresh; a fault left from the row before would also meet this row's calls.
    hostfault::clear();
    arm(c.fault);
    // No case gives 55, so finding it afterwards means that the call did not touch the id.
    AcDbObjectId id = idOf("55");  // whatever the caller had before
    EXPECT_EQ(acdbGetObjectId(id, line), c.line);
    // An empty lineGives means the id as passed. In the last row the line's call is the first and
    // gives 53; the reference's is the second, fails with 5 and leaves 55.
    EXPECT_EQ(id, std::string(c.lineGives) == "null" ? AcDbObjectId::kNull
                  : *c.lineGives                    ? idOf(c.lineGives)
                                                    : idOf("55"));
    id = idOf("55");
    EXPECT_EQ(acdbGetObjectId(id, ref), c.ref);
    EXPECT_EQ(id, c.ref == Acad::eOk ? idOf("54") : idOf("55"));
  }
}

}  // namespace
