// What the file cannot hold stops the save with one message that names the
// object, whichever entry it is in; the file is left as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "dbdict.h"
#include "dbents.h"
#include "dbsymtb.h"
#include "rxregsvc.h"
#include "unit/acdb15/db_test_support.h"

namespace {

// A module's object that files one id and one text, which may be set to anything.
class PointerThing : public AcDbObject {
 public:
  static AcRxClass* gClass;
  // Handed to newAcRxClass in SetUp, so that an object can be made from the class name in a
  // drawing.
  static AcRxObject* make() { return new PointerThing; }
  AcRxClass* isA() const override { return gClass; }
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override {
    Acad::ErrorStatus es = AcDbObject::dwgOutFields(filer);
    if (es != Acad::eOk) return es;
    // The order of writing sets the field numbers in the refusals: the id is field 0 and the text
    // field 1. dwgInFields has to read them in the same order.
    filer->writeSoftPointerId(mPointer);
    filer->writeString(mText.c_str());
    return filer->filerStatus();
  }
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override {
    Acad::ErrorStatus es = AcDbObject::dwgInFields(filer);
    if (es != Acad::eOk) return es;
    filer->readSoftPointerId(&mPointer);
    // Starts as null so that a read that delivers nothing leaves mText alone, and the free below
    // is then harmless.
    char* text = nullptr;
    filer->readString(&text);
    if (text) mText = text;
    std::free(text);
    return filer->filerStatus();
  }
  AcDbObjectId mPointer;
  std::string mText;
};
AcRxClass* PointerThing::gClass = nullptr;

// A module's entity class, which the file has no type for.
class ShapeThing : public AcDbEntity {
 public:
  static AcRxClass* gClass;
  static AcRxObject* make() { return new ShapeThing; }
  AcRxClass* isA() const override { return gClass; }
};
AcRxClass* ShapeThing::gClass = nullptr;

class SaveRefusal : public dbtest::StrictTest {
 public:
  using dbtest::StrictTest::idOf;

 protected:
  void SetUp() override {
    dbtest::StrictTest::SetUp();
    PointerThing::gClass = newAcRxClass("PointerThing", "AcDbObject", 0, &PointerThing::make);
    ShapeThing::gClass = newAcRxClass("ShapeThing", "AcDbEntity", 0, &ShapeThing::make);
    // Needed after new classes are registered, before they are used; both are therefore made
    // first.
    acrxBuildClassHierarchy();
  }
  void TearDown() override {
    // Still set only if a test stopped before its own delete.
    delete other;
    dbtest::StrictTest::TearDown();
    // The classes go last, so that gClass stays valid for isA() while the base fixture tears down.
    deleteAcRxClass(PointerThing::gClass);
    deleteAcRxClass(ShapeThing::gClass);
  }

 public:
  // Appends a new entity to model space; its id.
  AcDbObjectId append(AcDbEntity* e) {
    AcDbBlockTable* blocks = nullptr;
    EXPECT_EQ(db->getBlockTable(blocks, AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecord* model = nullptr;
    EXPECT_EQ(blocks->getAt("*Model_Space", model, AcDb::kForWrite), Acad::eOk);
    blocks->close();
    AcDbObjectId id;
    EXPECT_EQ(model->appendAcDbEntity(id, e), Acad::eOk);
    model->close();
    // The database owns the entity once it is appended, so it is closed here and not deleted.
    e->close();
    return id;
  }
  AcDbDatabase* other = nullptr;
};

// The object at fault lies two dictionaries deep, with fixed handles so that the messages can be
// foretold. Its "fields" follow the filing order of PointerThing: null for the id, then an empty
// text.
const char* const kDrawing = R"({"namedObjects": {"entries": {
  "OUTER": {"type": "dictionary", "handle": "50", "entries": {
    "INNER": {"type": "dictionary", "handle": "51", "entries": {
      "P": {"type": "object", "class": "PointerThing", "handle": "52", "fields": [null, ""]}}}}}}}})";

TEST_F(SaveRefusal, WhatTheFileCannotHoldIsNamed) {
  struct Row {
    const char* what;
    // Spoils the drawing; the handle of the object at fault goes into *handle.
    void (*spoil)(SaveRefusal* t, std::string* handle);
    const char* error;  // after "handle H: "
  };
  const Row rows[] = {
      {"an id of another drawing, deep in dictionaries",
       [](SaveRefusal* t, std::string* handle) {
         std::string error;
         t->other = hostdb::readDrawingText("{}", "other.json", &error);
         ASSERT_NE(t->other, nullptr) << error;
         AcDbObject* o = nullptr;
         ASSERT_EQ(acdbOpenAcDbObject(o, t->idOf("52"), AcDb::kForWrite), Acad::eOk);
         static_cast<PointerThing*>(o)->mPointer = t->other->namedObjectsDictionaryId();
         o->close();
         *handle = "52";
       },
       "field 0 refers to an object of another drawing"},
      {"a module's text that is not UTF-8",
       [](SaveRefusal* t, std::string* handle) {
         AcDbObject* o = nullptr;
         ASSERT_EQ(acdbOpenAcDbObject(o, t->idOf("52"), AcDb::kForWrite), Acad::eOk);
         // The byte E9 opens a sequence of three bytes in UTF-8, but the text ends there. The
         // message shows it escaped, as a backslash and "xe9".
         static_cast<PointerThing*>(o)->mText = "caf\xe9";
         o->close();
         *handle = "52";
       },
       "field 1 cannot be saved: text that is not UTF-8 (\"caf\\xe9\")"},
      {"an entity of a class the file has no type for",
       [](SaveRefusal* t, std::string* handle) {
         AcDbObjectId id = t->append(new ShapeThing);
         // Room for the 16 hexadecimal digits of a 64-bit handle and the closing null. The handle
         // is given out on appending, so it is asked for instead of written down.
         char text[17];
         id.handle().getIntoAsciiBuffer(text, sizeof text);
         *handle = text;
       },
       "no file type for entities of class ShapeThing"},
  };
  // An array, not a pointer to a literal, because mkdtemp writes the final name over the X's.
  char dir[] = "/tmp/drawingfile_refusalXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string path = std::string(dir) + "/d.json";
  for (const Row& row : rows) {
    // Loaded anew for each row, so that damage done by one row cannot cause the refusal in the
    // next.
    ASSERT_NE(load(kDrawing), nullptr);
    std::string handle;
    // The handle comes back through a pointer because gtest's ASSERT macros need a function that
    // returns void.
    row.spoil(this, &handle);
    std::ofstream(path) << "old";
    std::string error, text;
    EXPECT_FALSE(hostdb::writeDrawingText(db, &text, &error)) << row.what;
    EXPECT_EQ(error, "handle " + handle + ": " + row.error) << row.what;
    // The same refusal through the file entry, now with the path in front. The error string is
    // reused, so the comparison also shows that the old message is replaced and not added to.
    EXPECT_FALSE(hostdb::writeDrawingFile(db, path, &error)) << row.what;
    EXPECT_EQ(error, path + ": handle " + handle + ": " + row.error) << row.what;
    std::ifstream in(path);
    std::ostringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), "old") << row.what;
    delete other;
    // Cleared so that TearDown does not delete it a second time.
    other = nullptr;
  }
  // The file goes first, as rmdir removes only an empty folder.
  std::remove(path.c_str());
  rmdir(dir);
}

}  // namespace
