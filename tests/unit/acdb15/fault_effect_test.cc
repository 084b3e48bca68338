// A failing status armed for an operation is returned and changes nothing.
#include <gtest/gtest.h>

#include <functional>

#include "db_test_support.h"
#include "dbdict.h"
#include "dbents.h"
#include "dbproxy.h"
#include "dbsymtb.h"

namespace {

// Runs one refused call per table row against the same small drawing. ChangesNothingElse saves the
// drawing, arms the row's fault, makes the row's call and expects status 5, then clears the faults
// and compares a second save with the first. The case functions open what they need, note in
// *unchanged what can be seen on the live objects, and close or delete what they hold before they
// return. The fault texts refer to handles and names in kDrawing, so the two must change together.
const char* const kDrawing = R"({
  "layers": [ { "name": "L1", "handle": "61" } ],
  "blocks": [ { "name": "*Model_Space", "handle": "62", "entities": [
    { "type": "line", "handle": "63", "layer": "L1" },
    { "type": "proxyEntity", "handle": "64", "graphics": [ { "type": "line" } ] } ] },
    { "name": "*Paper_Space" } ],
  "namedObjects": { "handle": "65", "entries": { "K": { "type": "xrecord", "handle": "66" } } }
})";

// What a test case does: arm nothing itself, run the call, report its status and
// whether the drawing still looks untouched.
struct Effect {
  // Becomes the end of the test's name, so it must be unique in the table and made of characters
  // gtest accepts there.
  const char* name;
  // Operation, target and status in one text: "erase:63=5" makes erase on handle 63 return 5.
  const char* fault;
  std::function<Acad::ErrorStatus(dbtest::StrictTest*, bool* unchanged)> call;
};

class FailingStatus : public dbtest::StrictTest, public ::testing::WithParamInterface<Effect> {
 public:
  // idOf and db are protected in the base class; these public forwards let the free case functions
  // reach them.
  AcDbObjectId id(const char* h) { return idOf(h); }
  AcDbDatabase* database() { return db; }
};

// The cast holds because the test body passes its own this, which is a FailingStatus. The caller
// must close the object it gets.
template <class T>
T* openAs(dbtest::StrictTest* t, const char* handle, AcDb::OpenMode mode) {
  T* p = nullptr;
  AcDbObjectId id = static_cast<FailingStatus*>(t)->id(handle);
  EXPECT_EQ(acdbOpenObject(p, id, mode), Acad::eOk) << handle;
  return p;
}

TEST_P(FailingStatus, ChangesNothingElse) {
  load(kDrawing);
  // Saved before the fault is armed, and saved again only after the faults are cleared, so neither
  // save can run into it.
  std::string before = save();
  std::string error;
  ASSERT_TRUE(hostfault::add(GetParam().fault, &error)) << error;
  bool unchanged = true;
  EXPECT_EQ(GetParam().call(this, &unchanged), 5);
  EXPECT_TRUE(unchanged);
  hostfault::clear();
  EXPECT_EQ(save(), before);
}

Acad::ErrorStatus eraseLine(dbtest::StrictTest* t, bool* unchanged) {
  AcDbLine* line = openAs<AcDbLine>(t, "63", AcDb::kForWrite);
  Acad::ErrorStatus es = line->erase();
  *unchanged = !line->isErased();
  line->close();
  return es;
}

// After a refusal the line is still the drawing's object and is closed, while other is still the
// caller's and is deleted.
Acad::ErrorStatus handOver(dbtest::StrictTest* t, bool* unchanged) {
  AcDbLine* line = openAs<AcDbLine>(t, "63", AcDb::kForWrite);
  AcDbLine* other = new AcDbLine;
  Acad::ErrorStatus es = line->handOverTo(other);
  *unchanged = other->isNewObject() && !line->isNewObject();
  delete other;
  line->close();
  return es;
}

Acad::ErrorStatus explode(dbtest::StrictTest* t, bool* unchanged) {
  AcDbProxyEntity* proxy = openAs<AcDbProxyEntity>(t, "64", AcDb::kForRead);
  AcDbVoidPtrArray parts;
  Acad::ErrorStatus es = proxy->explode(parts);
  *unchanged = parts.isEmpty();
  proxy->close();
  return es;
}

// The fault names the block as "*B", the name it has before the add; "*B1" must not turn up in the
// table afterwards.
Acad::ErrorStatus addBlock(dbtest::StrictTest* t, bool* unchanged) {
  AcDbBlockTable* table = nullptr;
  static_cast<FailingStatus*>(t)->database()->getSymbolTable(table, AcDb::kForWrite);
  AcDbBlockTableRecord* block = new AcDbBlockTableRecord;
  block->setName("*B");
  Acad::ErrorStatus es = table->add(block);
  *unchanged = block->isNewObject() && !table->has("*B1");
  delete block;
  table->close();
  return es;
}

// The fault names the block by its name, not by its handle 62. The refused line still belongs to
// the caller, hence the delete.
Acad::ErrorStatus append(dbtest::StrictTest* t, bool* unchanged) {
  AcDbBlockTableRecord* space = openAs<AcDbBlockTableRecord>(t, "62", AcDb::kForWrite);
  AcDbLine* line = new AcDbLine;
  Acad::ErrorStatus es = space->appendAcDbEntity(line);
  *unchanged = line->isNewObject();
  delete line;
  space->close();
  return es;
}

// Asks for the layer to be locked. kDrawing does not mark L1 as locked, so isLocked must still be
// false after the refusal.
Acad::ErrorStatus unlock(dbtest::StrictTest* t, bool* unchanged) {
  AcDbLayerTableRecord* layer = openAs<AcDbLayerTableRecord>(t, "61", AcDb::kForWrite);
  Acad::ErrorStatus es = layer->setIsLocked(true);
  *unchanged = !layer->isLocked();
  layer->close();
  return es;
}

// Takes the record the new iterator stands on without a step. The fault names *Model_Space, so the
// walk has to begin there for status 5 to come back.
Acad::ErrorStatus walkBlocks(dbtest::StrictTest* t, bool* unchanged) {
  AcDbBlockTable* table = nullptr;
  static_cast<FailingStatus*>(t)->database()->getSymbolTable(table, AcDb::kForRead);
  AcDbBlockTableIterator* it = nullptr;
  table->newIterator(it);
  AcDbBlockTableRecord* record = nullptr;
  Acad::ErrorStatus es = it->getRecord(record, AcDb::kForRead);
  *unchanged = record == nullptr;
  delete it;
  table->close();
  return es;
}

Acad::ErrorStatus walkEntities(dbtest::StrictTest* t, bool* unchanged) {
  AcDbBlockTableRecord* space = openAs<AcDbBlockTableRecord>(t, "62", AcDb::kForRead);
  AcDbBlockTableRecordIterator* it = nullptr;
  space->newIterator(it);
  AcDbEntity* e = nullptr;
  Acad::ErrorStatus es = it->getEntity(e, AcDb::kForRead);
  *unchanged = e == nullptr;
  delete it;
  space->close();
  return es;
}

// K is the only entry, so the iterator stands on handle 66 from the start.
Acad::ErrorStatus walkDictionary(dbtest::StrictTest* t, bool* unchanged) {
  AcDbDictionary* named = nullptr;
  static_cast<FailingStatus*>(t)->database()->getNamedObjectsDictionary(named, AcDb::kForRead);
  AcDbDictionaryIterator* it = named->newIterator(AcRx::kDictCollated);
  AcDbObject* o = nullptr;
  Acad::ErrorStatus es = it->getObject(o, AcDb::kForRead);
  *unchanged = o == nullptr;
  delete it;
  named->close();
  return es;
}

INSTANTIATE_TEST_SUITE_P(
    Table, FailingStatus,
    ::testing::Values(Effect{"Erase", "erase:63=5", eraseLine},
                      Effect{"HandOver", "handOverTo:63=5", handOver},
                      Effect{"Explode", "explode:64=5", explode},
                      Effect{"Add", "add:*B=5", addBlock},
                      Effect{"Append", "appendAcDbEntity:*Model_Space=5", append},
                      Effect{"SetIsLocked", "setIsLocked:L1=5", unlock},
                      Effect{"GetRecord", "getRecord:*Model_Space=5", walkBlocks},
                      Effect{"GetEntity", "getEntity:63=5", walkEntities},
                      Effect{"GetObject", "getObject:66=5", walkDictionary}),
    [](const ::testing::TestParamInfo<Effect>& info) { return std::string(info.param.name); });

}  // namespace
