/*
 * Sorts an entity by class and recurses through block references until it reaches bodies, solids
 * or regions, whose edges go to copyBrepEdgeWires. The transform accumulates on the way down, and
 * a chain of records on the call stack tells which blocks are being walked. A failure inside a
 * block is printed and the walk goes on to the next entity.
 */
#include "entity_wires.h"

#include "acutads.h"
#include "brep_edge_wires.h"
#include "dbbody.h"
#include "dbents.h"
#include "dbregion.h"
#include "dbsol3d.h"
#include "dbsubeid.h"
#include "dbsymtb.h"
#include "scoped_object.h"

namespace {

// The blocks entered on the way down to an entity, innermost first, so that a
// damaged drawing whose block refers to itself cannot send the walk round forever.
struct EnteredBlock {
  AcDbObjectId block;
  const EnteredBlock* outer;
};

bool alreadyEntered(const EnteredBlock* chain, AcDbObjectId block) {
  for (; chain; chain = chain->outer)
    if (chain->block == block) return true;
  return false;
}

AmiStatus dispatchEntity(AcDbEntity* entity, AcGeMatrix3d transform, const EnteredBlock* chain);

AmiStatus copyWholeBrepWires(AcDbEntity* entity, AcGeMatrix3d& transform) {
  AcBrBrep brep;
  AcBr::ErrorStatus brStatus;
  {
    AcDbFullSubentPath path(entity->objectId(), AcDb::kNullSubentType, 0);
    brStatus = brep.setSubentPath(path);
  }
  if (brStatus != AcBr::eOk) {
    acutPrintf("\nFailed to set BRep path with %d.\n", static_cast<int>(brStatus));
    return kWireFailed;
  }
  return copyBrepEdgeWires(brep, transform);
}

AmiStatus copyBlockWires(AcDbBlockReference* reference, AcGeMatrix3d& transform,
                         const EnteredBlock* chain) {
  // A point goes through the block's transform first and the outer one second: for a block scaled
  // by 2 under a move of 10 along X, (1, 0, 0) becomes (2, 0, 0) and then (12, 0, 0).
  transform.postMultBy(reference->blockTransform());
  AcDbObjectId blockId = reference->blockTableRecord();
  // Only blocks still being walked count: two references to one block side by side are both
  // followed, while a reference to A inside B inside A is refused.
  if (alreadyEntered(chain, blockId)) {
    acutPrintf("\nBlock reference refers to its own block; skipped.\n");
    return kWireFailed;
  }

  AcDbBlockTableRecord* opened = nullptr;
  if (acdbOpenObject(opened, blockId, AcDb::kForRead, false) != Acad::eOk) {
    acutPrintf("\nFailed to open block reference's block record.\n");
    return kWireFailed;
  }
  ScopedOpen<AcDbBlockTableRecord> record(opened);

  AcDbBlockTableRecordIterator* made = nullptr;
  Acad::ErrorStatus es = record->newIterator(made, true, true);
  ScopedNew<AcDbBlockTableRecordIterator> iterator(made);
  if (es != Acad::eOk) {
    acutPrintf("\nFailed to create block record iterator.\n");
    return kWireFailed;
  }

  const EnteredBlock entered{blockId, chain};
  // Ends up as the result of the last entity that could be opened; an empty block gives 0.
  AmiStatus result = 0;
  for (; !iterator->done(); iterator->step(true, true)) {
    AcDbEntity* child = nullptr;
    if (iterator->getEntity(child, AcDb::kForRead, false) != Acad::eOk) {
      acutPrintf("\nFailed to open entity in block record iterator.\n");
      continue;
    }
    ScopedOpen<AcDbEntity> childOpen(child);
    result = dispatchEntity(child, transform, &entered);
  }
  return result;  // the iterator is deleted, then the record closed
}

// Taking transform by value gives each entity its own copy, so a block's composition or a
// normalised scale does not carry over to its siblings.
AmiStatus dispatchEntity(AcDbEntity* entity, AcGeMatrix3d transform, const EnteredBlock* chain) {
  if (entity->isKindOf(AcDbBody::desc()) || entity->isKindOf(AcDb3dSolid::desc()) ||
      entity->isKindOf(AcDbRegion::desc()))
    return copyWholeBrepWires(entity, transform);
  if (entity->isKindOf(AcDbBlockReference::desc()))
    return copyBlockWires(static_cast<AcDbBlockReference*>(entity), transform, chain);
  return 0;
}

}  // namespace

AmiStatus copyEntityWires(AcDbEntity* entity, AcGeMatrix3d transform) {
  return dispatchEntity(entity, transform, nullptr);
}
