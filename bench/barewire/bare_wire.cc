/*
 * Copies the edges of the selected solids, bodies and regions into model space as separate
 * entities. bareWireCommand opens the space record once and passes it down with a running
 * WireCount. copyWires sends an entity either to copyEdges or, for a block reference, to
 * copyBlock, which calls copyWires again for each entity in the block, so nesting is followed by
 * recursion. The transform grows on the way down, and the source entities are opened for read
 * only.
 */
#include "bare_wire.h"

#include "acedads.h"
#include "acutads.h"
#include "common/floor_module.h"
#include "common/process_stats.h"
#include "dbapserv.h"
#include "dbbody.h"
#include "dbdatabase.h"
#include "dbents.h"
#include "dbregion.h"
#include "dbsol3d.h"
#include "dbsubeid.h"
#include "dbsymtb.h"

namespace barewire {

namespace {

using benchfloor::CloseOnExit;

bool hasEdges(const AcDbEntity* e) {
  return e->isKindOf(AcDbBody::desc()) || e->isKindOf(AcDb3dSolid::desc()) ||
         e->isKindOf(AcDbRegion::desc());
}

// Edge paths 1, 2, ... until the entity gives no curve for one.
void copyEdges(const AcDbEntity* entity, const AcGeMatrix3d& xform, AcDbBlockTableRecord* space,
               WireCount& count) {
  ++count.solids;
  AcDbFullSubentPath path(entity->objectId(), AcDb::kEdgeSubentType, 1);
  while (AcDbEntity* wire = entity->subentPtr(path)) {
    // Moves on before anything can fail, so that the continue below goes to the next edge and does
    // not ask for the same one forever.
    path.subentId().setIndex(path.subentId().index() + 1);
    // A failed transform is counted but does not end the pass: the wire still goes to the append,
    // so one wire can add to both failed and wires.
    if (wire->transformBy(xform) != Acad::eOk) ++count.failed;
    if (space->appendAcDbEntity(wire) != Acad::eOk) {
      ++count.failed;
      // A wire that was not appended still belongs to this code and must be deleted; once appended
      // it belongs to the database and is only closed.
      delete wire;
      continue;
    }
    ++count.wires;
    wire->close();
  }
}

void copyBlock(const AcDbBlockReference* ref, const AcGeMatrix3d& xform,
               AcDbBlockTableRecord* space, WireCount& count) {
  // The block's own transform applies first and the outer one after it: with a reference shifted
  // by 5 inside one that scales by 2, a point at x = 1 lands at (1 + 5) * 2 = 12.
  const AcGeMatrix3d composed = xform * ref->blockTransform();
  AcDbBlockTableRecord* record = nullptr;
  if (acdbOpenObject(record, ref->blockTableRecord(), AcDb::kForRead) != Acad::eOk) return;
  CloseOnExit closeRecord(record);
  AcDbBlockTableRecordIterator* it = nullptr;
  if (record->newIterator(it, true, true) != Acad::eOk || !it) return;
  for (; !it->done(); it->step(true, true)) {
    AcDbEntity* child = nullptr;
    if (it->getEntity(child, AcDb::kForRead, false) != Acad::eOk) continue;
    CloseOnExit closeChild(child);
    copyWires(child, composed, space, count);
  }
  delete it;
}

// The selected entity of index i, open for read; null where it cannot be had.
AcDbEntity* openSelected(const ads_name ss, Adesk::Int32 i) {
  resbuf* info = nullptr;
  if (acedSSNameX(&info, ss, i) != RTNORM) return nullptr;
  const resbuf* third = info && info->rbnext ? info->rbnext->rbnext : nullptr;
  ads_name name = {0, 0};
  const bool named = third && third->restype == RTENAME;
  if (named) {
    name[0] = third->resval.rlname[0];
    name[1] = third->resval.rlname[1];
  }
  // The name is copied out above because this frees the whole list, third included.
  acutRelRb(info);
  AcDbObjectId id;
  AcDbEntity* entity = nullptr;
  if (!named || acdbGetObjectId(id, name) != Acad::eOk ||
      acdbOpenAcDbEntity(entity, id, AcDb::kForRead, false) != Acad::eOk)
    return nullptr;
  return entity;
}

}  // namespace

void copyWires(const AcDbEntity* entity, const AcGeMatrix3d& xform, AcDbBlockTableRecord* space,
               WireCount& count) {
  if (hasEdges(entity))
    copyEdges(entity, xform, space, count);
  else if (const AcDbBlockReference* ref = AcDbBlockReference::cast(entity))
    copyBlock(ref, xform, space, count);
}

void bareWireCommand() {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!db) return;
  ads_name ss = {0, 0};
  if (acedSSGet(nullptr, nullptr, nullptr, nullptr, ss) != RTNORM) return;
  Adesk::Int32 length = 0;
  acedSSLength(ss, &length);

  AcDbBlockTable* table = nullptr;
  AcDbBlockTableRecord* space = nullptr;
  if (db->getSymbolTable(table, AcDb::kForRead) == Acad::eOk) {
    table->getAt("*Model_Space", space, AcDb::kForWrite, false);
    table->close();
  }
  WireCount count;
  // When the space could not be opened the loop is skipped, but the selection set is still freed
  // and the zero counts are printed.
  if (space) {
    CloseOnExit closeSpace(space);
    for (Adesk::Int32 i = 0; i < length; ++i) {
      AcDbEntity* entity = openSelected(ss, i);
      if (!entity) continue;
      CloseOnExit closeEntity(entity);
      copyWires(entity, AcGeMatrix3d::kIdentity, space, count);
    }
  }
  acedSSFree(ss);
  acutPrintf("\nBarewire: %d wires from %d solids, %d failed; resident %ld kB.", count.wires,
             count.solids, count.failed, benchcommon::residentKb());
}

void bareStatsCommand() {
  // The clocks are read on both sides of the memory figures, whose reading takes a
  // while on a large heap: a command timed between two of these is timed from the
  // end of the first to the start of the second.
  const double wallIn = benchcommon::clockSeconds(CLOCK_MONOTONIC);
  const double cpuIn = benchcommon::clockSeconds(CLOCK_PROCESS_CPUTIME_ID);
  const long resident = benchcommon::residentKb();
  const long heap = benchcommon::heapInUseKb();
  const double wallOut = benchcommon::clockSeconds(CLOCK_MONOTONIC);
  const double cpuOut = benchcommon::clockSeconds(CLOCK_PROCESS_CPUTIME_ID);
  // If one run prints clock 10.0 to 10.2 and the next 13.5 to 13.7, the command between them took
  // 13.5 - 10.2 = 3.3 s.
  acutPrintf("\nStats: clock %.6f to %.6f s, cpu %.6f to %.6f s, resident %ld kB, "
             "heap in use %ld kB.", wallIn, wallOut, cpuIn, cpuOut, resident, heap);
}

}  // namespace barewire
