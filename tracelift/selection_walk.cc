/*
 * Each selected entity goes from set position to entity name, to object id, to an entity opened
 * for read, whose wires are then copied. A failure prints the entity's number and returns to the
 * loop, so later ones still run. Scoped owners free the set, the buffer chain and the open entity
 * on every return path.
 */
#include "selection_walk.h"

#include "acedads.h"
#include "acutads.h"
#include "entity_wires.h"
#include "scoped_object.h"
#include "scoped_selection.h"

namespace {

// The third record of the selection information carries the entity name: code 5006.
static_assert(RTNORM == 5100 && RTENAME == 5006, "editor result 5100, entity name code 5006");

// The wires of entity number k (1-based) of the set.
void copySelectedEntityWires(const ads_name ss, Adesk::Int32 k) {
  resbuf* chain = nullptr;
  // The index is zero-based while k counts from 1: entity #1 is index 0.
  int result = acedSSNameX(&chain, ss, k - 1);
  // Owned before the result is tested, so the error returns release the chain too.
  ScopedResbuf info(chain);
  if (result != RTNORM) {
    acutPrintf("\nFailed to get selection information for ent #%d.\n", static_cast<int>(k));
    return;
  }
  const resbuf* third = chain ? chain->rbnext : nullptr;
  third = third ? third->rbnext : nullptr;
  if (!third || third->restype != RTENAME) {
    acutPrintf("\nUnexpected selection information for ent #%d.\n", static_cast<int>(k));
    return;
  }
  // Copied out before the reset, which frees the record third points into.
  ads_name name = {third->resval.rlname[0], third->resval.rlname[1]};
  info.reset();

  AcDbObjectId id;
  if (acdbGetObjectId(id, name) != Acad::eOk) {
    acutPrintf("\nFailed to get objectId for ent #%d.\n", static_cast<int>(k));
    return;
  }
  AcDbEntity* opened = nullptr;
  if (acdbOpenAcDbEntity(opened, id, AcDb::kForRead, false) != Acad::eOk) {
    acutPrintf("\nFailed to open entity for ent #%d.\n", static_cast<int>(k));
    return;
  }
  ScopedOpen<AcDbEntity> entity(opened);
  copyEntityWires(entity.get(), AcGeMatrix3d());
}

}  // namespace

void copySelectionWires() {
  ads_name ss = {0, 0};
  if (acedSSGet(nullptr, nullptr, nullptr, nullptr, ss) != RTNORM) {
    acutPrintf("\nSelection failed.\n");
    return;
  }
  // Takes ownership only once acedSSGet has succeeded, so a failed selection frees nothing.
  ScopedSelectionSet selection(ss);
  Adesk::Int32 length = 0;
  if (acedSSLength(ss, &length) != RTNORM) {
    acutPrintf("\nFailed to get length of selection set.\n");
    return;
  }
  for (Adesk::Int32 k = 1; k <= length; ++k) copySelectedEntityWires(ss, k);
}
