/*
 * Picks a space's name from the tile mode and CVPORT, then looks that name up in the block table.
 */
#include "acad/current_space.h"

#include "acdb15/sysvars.h"
#include "dbdatabase.h"
#include "dbsymtb.h"

namespace hostacad {

std::string currentSpaceName(const AcDbDatabase* db) {
  if (db->tilemode()) return "*Model_Space";
  hostdb::SysVar cvport;
  // A CVPORT that cannot be read counts as model space.
  if (hostdb::getSysVar(db, "CVPORT", &cvport) && !cvport.isString && cvport.value == 1)
    return "*Paper_Space";
  return "*Model_Space";
}

AcDbObjectId currentSpaceId(AcDbDatabase* db) {
  AcDbObjectId id;
  AcDbBlockTable* table = nullptr;
  if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return id;
  if (table->getAt(currentSpaceName(db).c_str(), id) != Acad::eOk) id.setNull();
  // Reached on both outcomes, so the table never stays open.
  table->close();
  return id;
}

}  // namespace hostacad
