// Opening, closing and writing drawing objects under the strict host's rules.
#include <gtest/gtest.h>

#include "db_test_support.h"
#include "dbents.h"
#include "dbsymtb.h"

namespace {

using OpenTest = dbtest::StrictTest;

// Three model space lines, each set up to meet a different rule: A1 is free to open, A2 sits on a
// locked layer and A3 is erased. The tests find them through idOf() by these handles, and the
// expected violation texts quote "AcDbLine A1", so a changed handle breaks both.
const char* const kTwoLines = R"({
  "layers": [ { "name": "LOCKED", "locked": true } ],
  "blocks": [ { "name": "*Model_Space", "entities": [
    { "type": "line", "handle": "A1", "start": [0, 0, 0], "end": [1, 0, 0] },
    { "type": "line", "handle": "A2", "layer": "LOCKED", "start": [0, 0, 0], "end": [0, 1, 0] },
    { "type": "line", "handle": "A3", "erased": true, "start": [0, 0, 0], "end": [0, 0, 1] }
  ] } ]
})";

// One row of the table: an optional first open that is held while a second open of the same object
// is tried. firstMode is an int, not an OpenMode, so that -1 can mean no first open.
struct OpenCase {
  const char* name;
  const char* handle;
  int firstMode;  // -1: no first open
  AcDb::OpenMode mode;
  bool openErased;
  Acad::ErrorStatus expected;
};

class OpenRules : public dbtest::StrictTest, public ::testing::WithParamInterface<OpenCase> {};

// The first open stays in force while the second is tried, so the second status shows how the two
// modes combine. In WriteAfterRead, A1 is held for read, the write open gives eWasOpenForRead, and
// second must still be null.
TEST_P(OpenRules, GiveTheHostsStatus) {
  const OpenCase& c = GetParam();
  load(kTwoLines);
  AcDbObject* first = nullptr;
  if (c.firstMode >= 0) {
    ASSERT_EQ(acdbOpenAcDbObject(first, idOf(c.handle), static_cast<AcDb::OpenMode>(c.firstMode)),
              Acad::eOk);
  }
  AcDbObject* second = nullptr;
  EXPECT_EQ(acdbOpenAcDbObject(second, idOf(c.handle), c.mode, c.openErased), c.expected);
  // Each successful open is paired with its own close. In TwoReads the object is closed once
  // through second and once through first, and both closes must give eOk.
  if (c.expected == Acad::eOk) {
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->close(), Acad::eOk);
  } else {
    EXPECT_EQ(second, nullptr) << "a failed open leaves the pointer as passed";
  }
  if (first) {
    EXPECT_EQ(first->close(), Acad::eOk);
  }
}

// Read opens share an object, while a write open excludes both modes. A locked layer stops writing
// but not reading, and an erased object opens only when openErased is true. The last argument
// turns name into the test's suffix, so names must be unique and hold only characters that gtest
// accepts.
INSTANTIATE_TEST_SUITE_P(
    Table, OpenRules,
    ::testing::Values(
        OpenCase{"TwoReads", "A1", AcDb::kForRead, AcDb::kForRead, false, Acad::eOk},
        OpenCase{"WriteAfterRead", "A1", AcDb::kForRead, AcDb::kForWrite, false,
                 Acad::eWasOpenForRead},
        OpenCase{"ReadAfterWrite", "A1", AcDb::kForWrite, AcDb::kForRead, false,
                 Acad::eWasOpenForWrite},
        OpenCase{"WriteAfterWrite", "A1", AcDb::kForWrite, AcDb::kForWrite, false,
                 Acad::eWasOpenForWrite},
        OpenCase{"WriteAlone", "A1", -1, AcDb::kForWrite, false, Acad::eOk},
        OpenCase{"LockedLayerWrite", "A2", -1, AcDb::kForWrite, false, Acad::eOnLockedLayer},
        OpenCase{"LockedLayerRead", "A2", -1, AcDb::kForRead, false, Acad::eOk},
        OpenCase{"ErasedRefused", "A3", -1, AcDb::kForRead, false, Acad::eWasErased},
        OpenCase{"ErasedOnRequest", "A3", -1, AcDb::kForWrite, true, Acad::eOk}),
    [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

TEST_F(OpenTest, UpgradeNeedsTheOnlyOpenAndAnUnlockedLayer) {
  load(kTwoLines);
  AcDbObject *a = nullptr, *b = nullptr, *locked = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(a, idOf("A1"), AcDb::kForRead), Acad::eOk);
  ASSERT_EQ(acdbOpenAcDbObject(b, idOf("A1"), AcDb::kForRead), Acad::eOk);
  // Both a and b hold A1 for read, so the upgrade is refused. The refusal leaves a open as it was,
  // which is why the same pointer can be upgraded once b is closed.
  EXPECT_EQ(a->upgradeOpen(), Acad::eWasOpenForRead);
  EXPECT_EQ(b->close(), Acad::eOk);
  EXPECT_EQ(a->upgradeOpen(), Acad::eOk);
  EXPECT_TRUE(a->isWriteEnabled());
  EXPECT_EQ(a->close(), Acad::eOk);

  ASSERT_EQ(acdbOpenAcDbObject(locked, idOf("A2"), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(locked->upgradeOpen(), 87);
  // The refused upgrade keeps the read open, so the object is not writable but still needs the
  // close below.
  EXPECT_FALSE(locked->isWriteEnabled());
  EXPECT_EQ(locked->close(), Acad::eOk);
}

TEST_F(OpenTest, OpenAsClassRefusesAnotherClass) {
  load(kTwoLines);
  AcDbBlockTableRecord* block = nullptr;
  // A1 is a line, so it opens but fails the class check. Were that read open left behind, the
  // write open of A1 at the end of the test would give eWasOpenForRead.
  EXPECT_EQ(acdbOpenObject(block, idOf("A1"), AcDb::kForRead), Acad::eNotThatKindOfClass);
  EXPECT_EQ(block, nullptr);
  AcDbEntity* entity = nullptr;
  EXPECT_EQ(acdbOpenAcDbEntity(entity, db->blockTableId(), AcDb::kForRead), Acad::eNotAnEntity);
  // Both opens were closed again: a write open succeeds.
  ASSERT_EQ(acdbOpenAcDbEntity(entity, idOf("A1"), AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(entity->close(), Acad::eOk);
}

TEST_F(OpenTest, ObjectLeftOpenIsReportedAndClosedAtCommandEnd) {
  load(kTwoLines);
  AcDbObject* line = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(line, idOf("A1"), AcDb::kForWrite), Acad::eOk);
  hoststrict::commandEnded("DEMO");
  EXPECT_EQ(taken(), std::vector<std::string>{
                         "contract violation: DEMO: AcDbLine A1: still open when the command returned"});
  // This works only because commandEnded closed A1 itself; otherwise the status would be
  // eWasOpenForWrite, as in the WriteAfterWrite row.
  ASSERT_EQ(acdbOpenAcDbObject(line, idOf("A1"), AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(line->close(), Acad::eOk);
}

TEST_F(OpenTest, WriteToAnObjectOpenForReadIsAViolation) {
  load(kTwoLines);
  AcDbEntity* line = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(line, idOf("A1"), AcDb::kForRead), Acad::eOk);
  Adesk::UInt16 before = line->colorIndex();
  // A refused setter both returns a status and records a violation. assertWriteEnabled has no
  // status to give, so its violation is the only sign, and its text lacks the "refused, nothing
  // changed" ending.
  EXPECT_EQ(line->setColorIndex(3), Acad::eNotOpenForWrite);
  EXPECT_EQ(line->colorIndex(), before);  // refused: the drawing keeps its value
  line->assertWriteEnabled();
  EXPECT_EQ(taken(), (std::vector<std::string>{
                         "contract violation: setColorIndex: AcDbLine A1: write to an object "
                         "open for read; refused, nothing changed",
                         "contract violation: assertWriteEnabled: AcDbLine A1: write to an object "
                         "open for read"}));
  EXPECT_EQ(line->close(), Acad::eOk);
  // A new object, not in a database, takes writes without an open.
  AcDbLine* fresh = new AcDbLine;
  fresh->setColorIndex(1);
  fresh->assertWriteEnabled();
  delete fresh;
  // taken() hands over the violations recorded so far and forgets them. The empty list therefore
  // shows that the two from above are gone and that the new line added none.
  EXPECT_EQ(taken(), std::vector<std::string>{});
}

TEST_F(OpenTest, DoubleCloseIsAViolation) {
  load(kTwoLines);
  AcDbObject* line = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(line, idOf("A1"), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(line->close(), Acad::eOk);
  EXPECT_EQ(line->close(), Acad::eWasNotOpen);
  EXPECT_EQ(taken(), std::vector<std::string>{
                         "contract violation: close: AcDbLine A1: close of an object that is not open"});
}

TEST_F(OpenTest, DeleteOfAnObjectInTheDatabaseIsAViolation) {
  load(kTwoLines);
  AcDbObject* line = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(line, idOf("A1"), AcDb::kForRead), Acad::eOk);
  delete line;
  EXPECT_EQ(taken(), std::vector<std::string>{"contract violation: delete: AcDbLine A1: delete of "
                                              "an object that is still in the database"});
  // The id stays valid and names a deleted object; the memory was not given back.
  AcDbObject* again = nullptr;
  // The last argument asks for erased objects too, which is enough for A3 in the table above. A
  // deleted object is refused all the same.
  EXPECT_EQ(acdbOpenAcDbObject(again, idOf("A1"), AcDb::kForRead, true), Acad::eWasErased);
  EXPECT_TRUE(idOf("A1").isErased());
  // Closing or deleting it again is caught without touching freed memory.
  EXPECT_EQ(line->close(), Acad::eWasErased);
  delete line;
  EXPECT_EQ(taken(), (std::vector<std::string>{
                         "contract violation: close: deleted AcDbLine A1: close of an object "
                         "already deleted",
                         "contract violation: delete: deleted AcDbLine A1: delete of an object "
                         "already deleted"}));
}

TEST_F(OpenTest, ObjectMadeAndNeverAddedIsReportedAtCommandEnd) {
  load(kTwoLines);
  AcDbLine* kept = new AcDbLine;
  // Deleted before the command ends, so it must be missing from the report, which names only the
  // line.
  AcDbObject* deleted = new AcDbCircle;
  delete deleted;
  hoststrict::commandEnded("DEMO");
  EXPECT_EQ(taken(), std::vector<std::string>{
                         "contract violation: DEMO: new AcDbLine: neither added to the drawing nor "
                         "deleted when the command returned"});
  // The report does not take the object over: it still belongs to the test, which has to delete
  // it.
  delete kept;
}

TEST_F(OpenTest, IteratorNotDeletedIsReportedAtCommandEnd) {
  load(kTwoLines);
  AcDbBlockTable* table = nullptr;
  ASSERT_EQ(db->getSymbolTable(table, AcDb::kForRead), Acad::eOk);
  AcDbBlockTableIterator* it = nullptr;
  ASSERT_EQ(table->newIterator(it), Acad::eOk);
  // The table is closed before the command ends so that the iterator is the only thing left to
  // report, as the size check of 1 requires.
  table->close();
  hoststrict::commandEnded("DEMO");
  std::vector<std::string> v = taken();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_NE(v[0].find("iterator"), std::string::npos) << v[0];
  EXPECT_NE(v[0].find("not given back"), std::string::npos) << v[0];
  delete it;  // forgotten by the host already: a violation of its own
  taken();
}

}  // namespace
