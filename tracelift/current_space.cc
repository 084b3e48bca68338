/*
 * Picks the current space's block by name, opens it through the block table and appends the entity
 * to it. The table and the record are closed before the result of using them is returned, and a
 * close that fails aborts instead of giving a status. The entity itself is neither closed nor
 * deleted here.
 */
#include "current_space.h"

#include <cstdlib>

#include "acedads.h"
#include "dbapserv.h"
#include "dbsymtb.h"

namespace {

// A null entity gives 3; the open modes are 0 (read) and 1 (write).
static_assert(Acad::eNullObjectPointer == 3, "a null entity gives status 3");
static_assert(AcDb::kForRead == 0 && AcDb::kForWrite == 1, "open modes 0 and 1");
static_assert(RTNORM == 5100, "the editor's normal result is 5100");

// Paper space only when "cvport" is read as the integer 1; a query that fails, or
// a value of another type, leaves model space.
bool viewportIsPaperSpace() {
  resbuf value{};
  // RTNONE keeps a query that sets nothing from being taken for a string, whose pointer would be
  // freed below.
  value.restype = RTNONE;
  int result = acedGetVar("cvport", &value);
  if (value.restype == RTSTR) {
    std::free(value.resval.rstring);
    return false;
  }
  return result == RTNORM && value.restype == RTSHORT && value.resval.rint == 1;
}

// Tile mode on settles it without asking for the viewport. With tile mode off, viewport 1 gives
// paper space and viewport 2, for instance, gives model space.
const char* currentSpaceName(const AcDbDatabase* db) {
  if (db->tilemode()) return "*Model_Space";
  return viewportIsPaperSpace() ? "*Paper_Space" : "*Model_Space";
}

}  // namespace

Acad::ErrorStatus appendToCurrentSpace(AcDbObjectId& outId, AcDbEntity* entity) {
  if (!entity) return Acad::eNullObjectPointer;
  AcDbDatabase* db = s_pServices ? s_pServices->workingDatabase() : nullptr;
  if (!db) return Acad::eNoDatabase;

  AcDbBlockTable* table = nullptr;
  Acad::ErrorStatus es = db->getSymbolTable(table, AcDb::kForRead);
  if (es != Acad::eOk) return es;

  AcDbBlockTableRecord* record = nullptr;
  es = table->getAt(currentSpaceName(db), record, AcDb::kForWrite, false);
  // The table is closed whether or not the record was opened, so the lookup's status waits in es
  // until afterwards.
  Acad::ErrorStatus closeStatus = table->close();
  if (closeStatus != Acad::eOk)
    acrx_abort("\nApp x failed to close Block Table. Error: %s",
               acadErrorStatusText(closeStatus), static_cast<int>(closeStatus));
  if (es != Acad::eOk) return es;

  es = record->appendAcDbEntity(outId, entity);
  closeStatus = record->close();
  if (closeStatus != Acad::eOk) {
    if (es != Acad::eOk)
      acrx_abort("\nApp x failed to close Mdel Space Block Record. Error: %s",
                 acadErrorStatusText(closeStatus), static_cast<int>(closeStatus));
    acrx_abort("\nApp x failed to close Model Space Block Record. Error: %s",
               acadErrorStatusText(closeStatus), static_cast<int>(closeStatus));
  }
  return es;
}

Acad::ErrorStatus appendToCurrentSpace(AcDbEntity* entity) {
  AcDbObjectId id;
  return appendToCurrentSpace(id, entity);
}
