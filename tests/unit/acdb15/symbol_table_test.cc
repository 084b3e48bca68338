// Tables and blocks: names without case, anonymous numbering, erased records,
// iterators and appending entities.
#include <gtest/gtest.h>

#include <cstdlib>

#include "acdb15/symbol_tables.h"
#include "acrx15/strict.h"
#include "db_test_support.h"
#include "dbents.h"
#include "dbsymtb.h"

namespace {

using SymbolTableTest = dbtest::StrictTest;

// Runs symbol tables and block records against one small drawing held as JSON, which each test
// loads afresh, so changes in one test don't reach the next. A test gets a table from db, opens
// records through getAt or an iterator, and closes what it opened. The drawing mixes live and
// erased layers, lines and blocks, and anonymous names in both cases with gaps in their numbers,
// so lookup, numbering and iteration each have something to skip or to match. Entities are then
// appended to the model space to see which handle, owner, layer and linetype they receive.
const char* const kBlocks = R"({
  "layers": [ { "name": "Walls" }, { "name": "OLD", "erased": true } ],
  "blocks": [
    { "name": "*Model_Space", "entities": [
      { "type": "line", "handle": "3F", "start": [0, 0, 0], "end": [1, 0, 0] },
      { "type": "line", "handle": "40", "erased": true, "start": [0, 0, 0], "end": [1, 0, 0] },
      { "type": "line", "handle": "41", "start": [0, 0, 0], "end": [1, 0, 0] } ] },
    { "name": "*B7", "handle": "7F0" },
    { "name": "*b2" },
    { "name": "*U3" },
    { "name": "GONE", "erased": true }
  ]
})";

// Returns the name the table gave the new block, which differs from the one asked for when that is
// a bare anonymous prefix: "*B" may come back as "*B8". On refusal it returns an empty string and
// the reason is in es.
std::string addBlock(AcDbBlockTable* table, const char* name, Acad::ErrorStatus* es) {
  AcDbBlockTableRecord* block = new AcDbBlockTableRecord;
  block->setName(name);
  AcDbObjectId id;
  *es = table->add(id, block);
  // A refused record still belongs to the caller and has to be deleted. Once added, it belongs to
  // the database and is closed instead.
  if (*es != Acad::eOk) {
    delete block;
    return "";
  }
  const char* given = nullptr;
  block->getName(given);
  // Copied while the record is open, because getName only lends its text.
  std::string result = given;
  block->close();
  return result;
}

// The next number is one above the highest in use for that letter, not the first gap, and case is
// ignored: *B7 and *b2 give *B8, then *B9. *U3 gives *U4, and X, which no block uses yet, starts
// at 1.
TEST_F(SymbolTableTest, AnonymousNamesTakeTheNextNumberOfTheirLetter) {
  load(kBlocks);
  AcDbBlockTable* table = nullptr;
  ASSERT_EQ(db->getSymbolTable(table, AcDb::kForWrite), Acad::eOk);
  Acad::ErrorStatus es;
  EXPECT_EQ(addBlock(table, "*B", &es), "*B8");
  EXPECT_EQ(addBlock(table, "*B", &es), "*B9");
  EXPECT_EQ(addBlock(table, "*U", &es), "*U4");
  EXPECT_EQ(addBlock(table, "*X", &es), "*X1");
  // A name without the star is kept as spelled, and the same name in another case then counts as a
  // duplicate.
  EXPECT_EQ(addBlock(table, "door", &es), "door");
  EXPECT_EQ(addBlock(table, "DOOR", &es), "");
  EXPECT_EQ(es, Acad::eDuplicateKey);
  // An erased record's name may be used again.
  EXPECT_EQ(addBlock(table, "gone", &es), "gone");
  // The generated name is in the index like a given one, so it is found in either case.
  EXPECT_TRUE(table->has("*b8"));
  table->close();
}

// Layer "0" isn't in the JSON, yet it heads both lists below: loading a drawing supplies it.
TEST_F(SymbolTableTest, NamesIgnoreCaseAndErasedRecordsAreSkipped) {
  load(kBlocks);
  AcDbLayerTable* layers = nullptr;
  ASSERT_EQ(db->getSymbolTable(layers, AcDb::kForRead), Acad::eOk);
  AcDbObjectId id;
  EXPECT_EQ(layers->getAt("WALLS", id), Acad::eOk);
  EXPECT_EQ(layers->getAt("old", id), Acad::eKeyNotFound);
  // The third argument lets the lookup return erased records. The id found this way still reports
  // that its record is erased.
  EXPECT_EQ(layers->getAt("old", id, true), Acad::eOk);
  EXPECT_TRUE(id.isErased());
  EXPECT_FALSE(layers->has("OLD"));

  AcDbSymbolTableIterator* it = nullptr;
  std::vector<std::string> names;
  ASSERT_EQ(layers->newIterator(it), Acad::eOk);
  for (; !it->done(); it->step()) {
    AcDbSymbolTableRecord* r = nullptr;
    ASSERT_EQ(it->getRecord(r, AcDb::kForRead), Acad::eOk);
    const char* name;
    r->getName(name);
    names.push_back(name);
    r->close();
  }
  // The iterator belongs to the caller. It goes before newIterator puts another one in the same
  // pointer.
  delete it;
  EXPECT_EQ(names, (std::vector<std::string>{"0", "Walls"}));
  names.clear();
  // True starts at the front and false stops the iterator from passing over erased records. step
  // needs the same false, or it would skip OLD on the way.
  ASSERT_EQ(layers->newIterator(it, true, false), Acad::eOk);
  for (; !it->done(); it->step(true, false)) {
    AcDbObjectId rid;
    it->getRecordId(rid);
    AcDbSymbolTableRecord* r = nullptr;
    if (rid.isErased()) {
      // Reaching an erased record doesn't open it: getRecord refuses until its own third argument
      // allows erased ones.
      EXPECT_EQ(it->getRecord(r, AcDb::kForRead), Acad::eWasErased);
    }
    ASSERT_EQ(it->getRecord(r, AcDb::kForRead, true), Acad::eOk);
    const char* name;
    r->getName(name);
    names.push_back(name);
    r->close();
  }
  delete it;
  EXPECT_EQ(names, (std::vector<std::string>{"0", "Walls", "OLD"}));
  layers->close();
}

// Renames in a table: the index follows (old name gone, new one found in any case),
// a taken name is refused and changes nothing, and a name lent to the caller is
// never rewritten under it (a new text is made instead).
TEST_F(SymbolTableTest, RenamedRecordsMoveInTheIndexAndLentNamesStayAsLent) {
  load(kBlocks);
  AcDbLayerTable* layers = nullptr;
  ASSERT_EQ(db->getSymbolTable(layers, AcDb::kForRead), Acad::eOk);
  AcDbSymbolTableRecord* walls = nullptr;
  ASSERT_EQ(layers->getAt("walls", walls, AcDb::kForWrite), Acad::eOk);
  // One step of a chain: the rows run in order on the same record, so each starts from the name
  // the row before it left.
  struct Rename {
    const char* to;
    bool lendFirst;  // the record's name was lent before the rename
    Acad::ErrorStatus want;
    const char* nameAfter;
  };
  // The long name has 32 characters. The row after it asks for "0", which is taken, so the long
  // name stays. The next changes only the case of the record's own name, which must not count as a
  // duplicate of itself.
  const Rename renames[] = {
      {"W", false, Acad::eOk, "W"},                    // shorter, in place
      {"Walls2", false, Acad::eOk, "Walls2"},          // longer, still short
      {"A layer name longer than sixteen", false, Acad::eOk, "A layer name longer than sixteen"},
      {"0", false, Acad::eDuplicateKey, "A layer name longer than sixteen"},
      {"a LAYER name longer than sixteen", false, Acad::eOk, "a LAYER name longer than sixteen"},
      {"Lent", true, Acad::eOk, "Lent"},
      {"Lent2", true, Acad::eOk, "Lent2"},
  };
  std::string before = "Walls";
  for (const Rename& r : renames) {
    SCOPED_TRACE(r.to);
    const char* lent = nullptr;
    if (r.lendFirst) {
      ASSERT_EQ(walls->getName(lent), Acad::eOk);
    }
    EXPECT_EQ(walls->setName(r.to), r.want);
    const char* now = nullptr;
    walls->getName(now);
    EXPECT_STREQ(now, r.nameAfter);
    // Only addresses are compared here. After an accepted rename the old text may be gone, so it
    // isn't read.
    if (lent && r.want == Acad::eOk) {
      EXPECT_NE(now, lent) << "a lent name was rewritten in place";
      EXPECT_EQ(hoststrict::lentAs(lent), nullptr);
    }
    AcDbObjectId id;
    EXPECT_EQ(layers->getAt(r.nameAfter, id), Acad::eOk);
    EXPECT_EQ(id, walls->objectId());
    // The old name must be gone only if the rename was accepted and changed the key. After the
    // change of case alone, the old spelling still finds the record, so that row is left out.
    if (r.want == Acad::eOk && !hostdb::NameIndex::isKeyOf(hostdb::nameKey(r.to).c_str(), before.c_str())) {
      EXPECT_EQ(layers->getAt(before.c_str(), id), Acad::eKeyNotFound) << before;
    }
    // Layer "0" must survive the attempt to take its name.
    EXPECT_EQ(layers->getAt("0", id), Acad::eOk);
    before = r.nameAfter;
  }
  walls->close();
  layers->close();
}

TEST_F(SymbolTableTest, BlockIteratorSkipsErasedEntitiesBothWays) {
  load(kBlocks);
  AcDbBlockTable* table = nullptr;
  ASSERT_EQ(db->getSymbolTable(table, AcDb::kForRead), Acad::eOk);
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(table->getAt("*MODEL_SPACE", space, AcDb::kForRead), Acad::eOk);
  // The record stays open and usable after its table is closed.
  table->close();
  AcDbBlockTableRecordIterator* it = nullptr;
  ASSERT_EQ(space->newIterator(it, false), Acad::eOk);
  std::vector<std::string> handles;
  for (; !it->done(); it->step(false)) {
    AcDbObjectId id;
    it->getEntityId(id);
    // Room for the 16 hex digits of a 64-bit handle and the terminating null.
    char text[17];
    id.handle().getIntoAsciiBuffer(text);
    handles.push_back(text);
  }
  delete it;
  space->close();
  EXPECT_EQ(handles, (std::vector<std::string>{"41", "3F"}));
}

TEST_F(SymbolTableTest, AppendedEntityGetsTheNextHandleOwnerAndDefaults) {
  load(kBlocks);
  AcDbBlockTable* table = nullptr;
  ASSERT_EQ(db->getSymbolTable(table, AcDb::kForRead), Acad::eOk);
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(table->getAt("*Model_Space", space, AcDb::kForWrite), Acad::eOk);
  table->close();
  AcDbLine* first = new AcDbLine;
  AcDbLine* second = new AcDbLine;
  AcDbObjectId a, b;
  ASSERT_EQ(space->appendAcDbEntity(a, first), Acad::eOk);
  ASSERT_EQ(space->appendAcDbEntity(b, second), Acad::eOk);
  EXPECT_EQ(space->appendAcDbEntity(first), Acad::eAlreadyInDb);
  AcDbObjectId spaceId = space->objectId();
  space->close();
  // The file's highest handle is 7F0 (the loader numbered the rest after it).
  uint64_t highest = 0x7F0;
  // The exact value depends on how many objects the loader numbered, so only the order is checked
  // here, and the step of one between the two lines below.
  EXPECT_GT(a.handle().value(), highest);
  EXPECT_EQ(b.handle().value(), a.handle().value() + 1);
  char text[17];
  b.handle().getIntoAsciiBuffer(text);
  // The text must read back as the same number in base 16, with its letters in upper case.
  EXPECT_EQ(std::strtoull(text, nullptr, 16), b.handle().value());
  for (char c : std::string(text)) EXPECT_FALSE(c >= 'a' && c <= 'f') << text;
  EXPECT_EQ(first->ownerId(), spaceId);
  // Appending leaves the entity open for write, so the test has to close both lines itself.
  EXPECT_TRUE(first->isWriteEnabled());
  AcDbLayerTableRecord* layer = nullptr;
  // The defaults are held as ids, so the records are opened to compare their names.
  ASSERT_EQ(acdbOpenObject(layer, first->layerId(), AcDb::kForRead), Acad::eOk);
  const char* name;
  layer->getName(name);
  EXPECT_STREQ(name, "0");
  layer->close();
  AcDbLinetypeTableRecord* linetype = nullptr;
  ASSERT_EQ(acdbOpenObject(linetype, first->linetypeId(), AcDb::kForRead), Acad::eOk);
  linetype->getName(name);
  EXPECT_STREQ(name, "ByLayer");
  linetype->close();
  first->close();
  second->close();
}

// The layer a new entity takes is the one named "0" at the time, whatever was
// renamed, erased or put in its place since the last entity took it.
TEST_F(SymbolTableTest, NewEntitiesTakeTheLayerNamedZeroAsItIsNow) {
  load(kBlocks);
  AcDbBlockTable* blocks = nullptr;
  ASSERT_EQ(db->getSymbolTable(blocks, AcDb::kForRead), Acad::eOk);
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(blocks->getAt("*Model_Space", space, AcDb::kForWrite), Acad::eOk);
  blocks->close();
  AcDbLayerTable* layers = nullptr;
  ASSERT_EQ(db->getSymbolTable(layers, AcDb::kForWrite), Acad::eOk);
  AcDbSymbolTableRecord* zero = nullptr;
  AcDbSymbolTableRecord* walls = nullptr;
  ASSERT_EQ(layers->getAt("0", zero, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(layers->getAt("Walls", walls, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId zeroId = zero->objectId(), wallsId = walls->objectId();

  // The layer a new line gets after each change (null: no layer is named "0").
  auto layerOfNew = [&]() {
    AcDbLine* line = new AcDbLine;
    EXPECT_EQ(space->appendAcDbEntity(line), Acad::eOk);
    AcDbObjectId layer = line->layerId();
    line->close();
    return layer;
  };
  EXPECT_EQ(layerOfNew(), zeroId);
  EXPECT_EQ(layerOfNew(), zeroId);  // kept from the line before
  ASSERT_EQ(zero->setName("Z"), Acad::eOk);  // a short name: renamed in place
  EXPECT_EQ(layerOfNew(), AcDbObjectId::kNull);
  ASSERT_EQ(walls->setName("0"), Acad::eOk);
  EXPECT_EQ(layerOfNew(), wallsId);
  EXPECT_EQ(walls->erase(), Acad::eCannotBeErasedByCaller);  // layer "0" stays
  ASSERT_EQ(walls->setName("Walls"), Acad::eOk);
  ASSERT_EQ(zero->setName("0"), Acad::eOk);
  EXPECT_EQ(layerOfNew(), zeroId);
  zero->close();
  walls->close();
  layers->close();
  space->close();
}

}  // namespace
