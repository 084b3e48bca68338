// A drawing with an assembly, read from its file text and made the working
// database, under the strict host's checks.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "drawingfile/drawing_file.h"
#include "dbapserv.h"
#include "dbdatabase.h"
#include "mcadapi.h"
#include "unit/acrx15/strict_fixture.h"

// A translation row block: four rows, the last 0 0 0 1.
inline std::string translationText(double x, double y, double z) {
  return "[[1,0,0," + std::to_string(x) + "],[0,1,0," + std::to_string(y) + "],[0,0,1," +
         std::to_string(z) + "],[0,0,0,1]]";
}
// A quarter turn about Z, then a move by (x, y, 0).
inline std::string quarterTurnText(double x, double y) {
  return "[[0,-1,0," + std::to_string(x) + "],[1,0,0," + std::to_string(y) +
         "],[0,0,1,0],[0,0,0,1]]";
}

// A solid "A1" and a line "A2" in model space, an erased solid "A3", and the
// assembly
//   Frame (quarter turn, then +10 in X)   sub-assembly, naming solid A1 too
//     Bolt  (+5 in Y)  solid A1           leaf
//     Nut                                 sub-assembly without components
//   Plate  solid A1                       leaf
//   Ghost                                 leaf without a solid
//   Lost   solid FF (no such handle)      leaf
//   Gone   solid A3 (erased)              leaf
inline std::string assemblyDrawing() {
  return R"({
  "blocks": [ { "name": "*Model_Space", "entities": [
    { "type": "solid3d", "handle": "A1",
      "edges": [ { "type": "line", "start": [0,0,0], "end": [1,0,0] } ] },
    { "type": "line", "handle": "A2", "start": [0,0,0], "end": [1,1,0] },
    { "type": "solid3d", "handle": "A3", "erased": true,
      "edges": [ { "type": "line", "start": [0,0,0], "end": [0,1,0] } ] } ] } ],
  "assembly": { "components": [
    { "name": "Frame", "position": )" + quarterTurnText(10, 0) + R"(, "solid": "A1",
      "components": [
        { "name": "Bolt", "position": )" + translationText(0, 5, 0) + R"(, "solid": "A1" },
        { "name": "Nut", "components": [] } ] },
    { "name": "Plate", "solid": "a1" },
    { "name": "Ghost" },
    { "name": "Lost", "solid": "FF" },
    { "name": "Gone", "solid": "A3" } ] }
})";
}

class AssemblyTest : public StrictTest {
 protected:
  void TearDown() override {
    closeDrawing();
    StrictTest::TearDown();
  }

  // Reads the drawing and makes it the working database.
  void openDrawing(const std::string& text) {
    closeDrawing();
    std::string error;
    mDb = hostdb::readDrawingText(text, "test.json", &error);
    ASSERT_NE(mDb, nullptr) << error;
    s_pServices->setWorkingDatabase(mDb);
  }
  void closeDrawing() {
    if (!mDb) return;
    s_pServices->setWorkingDatabase(nullptr);
    delete mDb;
    mDb = nullptr;
  }

  AmiCompDefKey* master() {
    AmiCompDefKey* key = nullptr;
    EXPECT_EQ(amiGetMasterCompDef(key, nullptr, "Designer_Assemblies"), 0u);
    return key;
  }

  // The components of the master definition, or of a sub-assembly.
  struct Children {
    long count = -1;
    AmiCompKey** keys = nullptr;
    AmiStatus status = 0;
  };
  Children topComponents() {
    Children c;
    AmiCompDefKey* def = master();
    if (!def) return c;
    c.status = amiGetCompDefChildren(def, c.count, c.keys);
    def->release();
    return c;
  }
  Children childrenOf(AmiCompKey* key) {
    Children c;
    c.status = amiGetCompChildren(key, c.count, c.keys);
    return c;
  }
  // Releases every key and gives the array back, as a caller must.
  static void giveBack(Children& c) {
    for (long i = 0; i < c.count; ++i)
      if (c.keys[i]) c.keys[i]->release();
    delete[] c.keys;
    c.keys = nullptr;
    c.count = 0;
  }

  AcDbObjectId idOf(unsigned long long handle) {
    AcDbObjectId id;
    EXPECT_EQ(mDb->getAcDbObjectId(id, false, AcDbHandle(handle)), Acad::eOk);
    return id;
  }

  AcDbDatabase* mDb = nullptr;
};

// The component's name through the module, "" when it gives none.
inline std::string nameOf(AmiCompKey* key) {
  char* name = nullptr;
  if (amiGetCompName(key, name) != 0 || !name) return "";
  std::string out = name;
  free(name);
  return out;
}
