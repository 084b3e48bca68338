#include "entity_wires.h"

#include <memory>
#include <unordered_set>
#include <vector>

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

bool isSolidLike(const AcDbEntity* entity) {
  return entity->isKindOf(AcDbBody::desc()) || entity->isKindOf(AcDb3dSolid::desc()) ||
         entity->isKindOf(AcDbRegion::desc());
}

// One block being walked: its record and iterator, the transform of its entities,
// the child open now and the status of the last child. Members are destroyed in
// reverse: the child is closed, then the iterator deleted, then the record closed.
struct BlockFrame {
  AcDbObjectId block;
  AcGeMatrix3d transform;
  ScopedOpen<AcDbBlockTableRecord> record;
  ScopedNew<AcDbBlockTableRecordIterator> iterator;
  ScopedOpen<AcDbEntity> child;
  AmiStatus result = 0;
  bool started = false;  // its first entity has been taken
};

// The walk down block references keeps its own stack, so that a chain of any depth
// a drawing holds is followed without running out of call stack. The blocks on the
// way down are also kept in a set, so that a damaged drawing whose block refers to
// itself is seen at once at any depth and cannot send the walk round forever.
class BlockWalk {
 public:
  // The wires of entity under transform: a whole walk of the blocks it refers to.
  AmiStatus run(AcDbEntity* entity, const AcGeMatrix3d& transform) {
    AmiStatus result = dispatch(entity, transform);
    while (!mFrames.empty()) {
      BlockFrame& frame = *mFrames.back();
      if (frame.started) {  // the last child's walk is over: on to the next
        frame.child.close();
        frame.iterator->step(true, true);
      }
      frame.started = true;
      if (frame.iterator->done()) {
        result = frame.result;
        pop();
        // The block's status is the status of the child that referred to it.
        if (!mFrames.empty()) mFrames.back()->result = result;
        continue;
      }
      AcDbEntity* child = nullptr;
      if (frame.iterator->getEntity(child, AcDb::kForRead, false) != Acad::eOk) {
        acutPrintf("\nFailed to open entity in block record iterator.\n");
        continue;
      }
      frame.child.reset(child);
      frame.result = dispatch(child, frame.transform);
    }
    return result;
  }

 private:
  // The wires of a solid, body or region at once; a block reference enters its
  // block (a frame more, its status given when the frame ends); anything else 0.
  AmiStatus dispatch(AcDbEntity* entity, AcGeMatrix3d transform) {
    if (isSolidLike(entity)) return copyWholeBrepWires(entity, transform);
    if (entity->isKindOf(AcDbBlockReference::desc()))
      return enter(static_cast<AcDbBlockReference*>(entity), transform);
    return 0;
  }

  AmiStatus enter(AcDbBlockReference* reference, AcGeMatrix3d& transform) {
    transform.postMultBy(reference->blockTransform());
    AcDbObjectId blockId = reference->blockTableRecord();
    if (mEntered.count(blockId.stub())) {
      acutPrintf("\nBlock reference refers to its own block; skipped.\n");
      return kWireFailed;
    }
    AcDbBlockTableRecord* opened = nullptr;
    if (acdbOpenObject(opened, blockId, AcDb::kForRead, false) != Acad::eOk) {
      acutPrintf("\nFailed to open block reference's block record.\n");
      return kWireFailed;
    }
    auto frame = std::make_unique<BlockFrame>();
    frame->record.reset(opened);
    AcDbBlockTableRecordIterator* made = nullptr;
    Acad::ErrorStatus es = frame->record->newIterator(made, true, true);
    frame->iterator.reset(made);
    if (es != Acad::eOk) {
      acutPrintf("\nFailed to create block record iterator.\n");
      return kWireFailed;  // the iterator is deleted, then the record closed
    }
    frame->block = blockId;
    frame->transform = transform;
    mEntered.insert(blockId.stub());
    mFrames.push_back(std::move(frame));
    return 0;
  }

  void pop() {
    mEntered.erase(mFrames.back()->block.stub());
    mFrames.pop_back();
  }

  std::vector<std::unique_ptr<BlockFrame>> mFrames;
  std::unordered_set<const AcDbStub*> mEntered;
};

}  // namespace

AmiStatus copyEntityWires(AcDbEntity* entity, AcGeMatrix3d transform) {
  BlockWalk walk;
  return walk.run(entity, transform);
}
