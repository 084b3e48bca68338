// Objects put where they do not belong: objects on the stack or inside another object
// added, a record in another table, an entity or one object twice in a dictionary, a
// hand-over between kinds, and erasing what a drawing cannot do without. The host
// refuses each and the drawing keeps what it had.
#include <cstdio>

#include "acutads.h"
#include "dbapserv.h"
#include "dbdatabase.h"
#include "dbdict.h"
#include "dbents.h"
#include "dbsymtb.h"
#include "objects.h"

namespace misuse {

// An object added to a drawing is later deleted by the database, which cannot work for a local
// variable or for a member of something else. All three calls therefore expect eInvalidInput, and
// the objects stay with this function.
void stackAppendCommand() {
  AcDbBlockTableRecord* space = openModelSpace();
  if (!space) return;
  AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(3, 4, 0));
  expectStatus("MUSTACKAPPEND", "appendAcDbEntity of a line on the stack",
               space->appendAcDbEntity(&line), Acad::eInvalidInput);
  // A line inside an object of the module's own: made with new, but not by the host's.
  struct Holder {
    // With tag in front, the address of line is not the start of the block that new returned.
    int tag = 0;
    AcDbLine line;
  };
  Holder* holder = new Holder;
  expectStatus("MUSTACKAPPEND", "appendAcDbEntity of a line inside another object",
               space->appendAcDbEntity(&holder->line), Acad::eInvalidInput);
  // Destroys the line as well, as it is a member and was not taken by the space.
  delete holder;
  space->close();
  AcDbDictionary* named = openNamedObjects();
  if (!named) return;
  AcDbDictionary onStack;
  AcDbObjectId id;
  expectStatus("MUSTACKAPPEND", "setAt of a dictionary on the stack",
               named->setAt("MU_STACK", &onStack, id), Acad::eInvalidInput);
  named->close();
}

// Tries both directions, a layer record in the block table and a block record in the layer table.
// The call through the base class compiles for either record, so the refusal has to come at run
// time.
void wrongTableCommand() {
  AcDbBlockTable* blocks = nullptr;
  if (drawing()->getBlockTable(blocks, AcDb::kForWrite) != Acad::eOk) return;
  AcDbLayerTableRecord* layer = new AcDbLayerTableRecord;
  layer->setName("INBLOCKS");
  AcDbSymbolTable* table = blocks;  // the typed add would not compile
  expectStatus("MUWRONGTABLE", "add of a layer to the block table", table->add(layer),
               Acad::eWrongObjectType);
  blocks->close();
  // The refused record never entered the drawing, so it is deleted here and not closed.
  delete layer;
  AcDbLayerTable* layers = nullptr;
  if (drawing()->getLayerTable(layers, AcDb::kForWrite) != Acad::eOk) return;
  AcDbBlockTableRecord* block = new AcDbBlockTableRecord;
  block->setName("INLAYERS");
  table = layers;
  expectStatus("MUWRONGTABLE", "add of a block to the layer table", table->add(block),
               Acad::eWrongObjectType);
  layers->close();
  delete block;
}

// Tries a line that is in no drawing and a circle that already is. Both expect eWrongObjectType,
// so for the circle its kind counts before its being in the database, unlike the eAlreadyInDb
// cases of twoKeysCommand.
void entityInDictionaryCommand() {
  AcDbObjectId circleId = addCircle();
  AcDbDictionary* named = openNamedObjects();
  if (!named) return;
  AcDbObjectId id;
  AcDbLine* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  expectStatus("MUENTITYDICT", "setAt of a new line", named->setAt("LINE", line, id),
               Acad::eWrongObjectType);
  delete line;
  AcDbCircle* circle = nullptr;
  // If addCircle failed, the id is null, the open fails and the second check is skipped.
  if (acdbOpenObject(circle, circleId, AcDb::kForRead) == Acad::eOk) {
    expectStatus("MUENTITYDICT", "setAt of a circle of model space",
                 named->setAt("CIRCLE", circle, id), Acad::eWrongObjectType);
    // The circle belongs to model space, so it is closed where the new line was deleted.
    circle->close();
  }
  named->close();
}

void twoKeysCommand() {
  AcDbDictionary* named = openNamedObjects();
  if (!named) return;
  AcDbObjectId id;
  AcDbDictionary* inner = new AcDbDictionary;
  // The later checks need inner to be in the database already; it stays open after this call and
  // is closed at the end.
  if (named->setAt("MU_FIRST", inner, id) != Acad::eOk) {
    delete inner;
    named->close();
    return;
  }
  expectStatus("MUTWOKEYS", "setAt under a second key", named->setAt("MU_SECOND", inner, id),
               Acad::eAlreadyInDb);
  expectStatus("MUTWOKEYS", "setAt under its own key again", named->setAt("MU_FIRST", inner, id),
               Acad::eOk);
  // An entry of the inner dictionary put into the named objects dictionary as well.
  AcDbDictionary* leaf = new AcDbDictionary;
  // After this, leaf is owned by inner, so filing it in the named objects dictionary would give it
  // a second owner.
  if (inner->setAt("MU_LEAF", leaf, id) == Acad::eOk) {
    expectStatus("MUTWOKEYS", "setAt of another dictionary's entry",
                 named->setAt("MU_LEAF", leaf, id), Acad::eAlreadyInDb);
    leaf->close();
  } else {
    delete leaf;
  }
  inner->close();
  named->close();
}

// handOverTo puts a new object in the place of one that is in the database, which requires
// compatible classes. Both tries cross kinds, so nothing changes hands: the new object is deleted
// and the old one closed.
void handOverKindsCommand() {
  AcDbLayerTable* layers = nullptr;
  if (drawing()->getLayerTable(layers, AcDb::kForWrite) != Acad::eOk) return;
  AcDbLayerTableRecord* layer = new AcDbLayerTableRecord;
  layer->setName("HANDED");
  // The add can fail, for instance when the table already has a layer HANDED; the circle half is
  // then skipped too.
  if (layers->add(layer) != Acad::eOk) {
    delete layer;
    layers->close();
    return;
  }
  layers->close();
  AcDbLine* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
  expectStatus("MUHANDOVER", "handOverTo of a layer to a line", layer->handOverTo(line),
               Acad::eWrongObjectType);
  delete line;
  layer->close();
  AcDbCircle* circle = nullptr;
  if (acdbOpenObject(circle, addCircle(), AcDb::kForWrite) != Acad::eOk) return;
  AcDbDictionary* dict = new AcDbDictionary;
  expectStatus("MUHANDOVER", "handOverTo of a circle to a dictionary", circle->handOverTo(dict),
               Acad::eWrongObjectType);
  delete dict;
  circle->close();
}

// Gathers the four ids first and erases afterwards, so that no table is still open when its turn
// comes.
void eraseFixedCommand() {
  struct Target {
    const char* what;
    AcDbObjectId id;
  };
  AcDbBlockTable* blocks = nullptr;
  if (drawing()->getBlockTable(blocks, AcDb::kForRead) != Acad::eOk) return;
  AcDbObjectId model;
  blocks->getAt("*Model_Space", model);
  AcDbObjectId blockTable = blocks->objectId();
  // The loop opens this same table for write, which would fail while the read open stood.
  blocks->close();
  AcDbLayerTable* layers = nullptr;
  if (drawing()->getLayerTable(layers, AcDb::kForRead) != Acad::eOk) return;
  AcDbObjectId zero;
  layers->getAt("0", zero);
  layers->close();
  const Target targets[] = {{"erase of *Model_Space", model},
                            {"erase of layer 0", zero},
                            {"erase of the block table", blockTable},
                            {"erase of the named objects dictionary",
                             drawing()->namedObjectsDictionaryId()}};
  for (const Target& t : targets) {
    AcDbObject* o = nullptr;
    // A null id from a failed lookup ends up here; it is reported and the remaining targets are
    // still tried.
    if (acdbOpenObject(o, t.id, AcDb::kForWrite) != Acad::eOk) {
      std::fprintf(stderr, "MUERASEFIXED: cannot open for the %s\n", t.what);
      continue;
    }
    expectStatus("MUERASEFIXED", t.what, o->erase(), Acad::eCannotBeErasedByCaller);
    o->close();
  }
}

}  // namespace misuse
