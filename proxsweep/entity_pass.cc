#include "entity_pass.h"

#include "acutads.h"
#include "app_name_match.h"
#include "dbents.h"
#include "dbproxy.h"
#include "dbsymtb.h"
#include "scoped_object.h"

namespace {

// An entity on a locked layer cannot be opened for write: status 87.
static_assert(Acad::eOnLockedLayer == 87, "the locked-layer status is 87");
static_assert(AcDb::kForRead == 0 && AcDb::kForWrite == 1, "open modes 0 and 1");

// Puts the exploded entities into a new block "*B" added to the block table, each
// by block colour. An entity the block refuses is deleted. Gives the new block's id,
// or the null id when the block could not be made or added (its entities are then
// deleted too: none of them entered the drawing).
AcDbObjectId buildGraphicsBlock(AcDbBlockTable* blockTable, AcDbVoidPtrArray& graphics) {
  AcDbObjectId blockId;
  ScopedNew<AcDbBlockTableRecord> fresh(newDbObject<AcDbBlockTableRecord>());
  if (fresh) {
    fresh->setName("*B");
    blockTable->add(blockId, fresh.get());
  }
  // The id that add gives back tells whether the block entered the drawing: it
  // stays null when add fails.
  if (!fresh || blockId.isNull()) {
    for (int i = 0; i < graphics.length(); ++i) delete static_cast<AcDbEntity*>(graphics[i]);
    return AcDbObjectId();
  }
  ScopedOpen<AcDbBlockTableRecord> block(fresh.release());
  for (int i = 0; i < graphics.length(); ++i) {
    AcDbEntity* entity = static_cast<AcDbEntity*>(graphics[i]);
    if (!entity) continue;
    if (block->appendAcDbEntity(entity) != Acad::eOk) {
      delete entity;
      continue;
    }
    entity->setColorIndex(0, true);
    entity->close();
  }
  return blockId;
}

// Makes the proxy entity writable, unlocking its layer once when it is locked.
Acad::ErrorStatus openForWrite(AcDbProxyEntity* proxy, AcDbObjectIdArray& unlockedLayerIds) {
  Acad::ErrorStatus status = proxy->upgradeOpen();
  if (status != Acad::eOnLockedLayer) return status;
  AcDbLayerTableRecord* layer = nullptr;
  if (acdbOpenObject(layer, proxy->layerId(), AcDb::kForWrite) != Acad::eOk || !layer)
    return status;
  layer->setIsLocked(false);
  unlockedLayerIds.append(layer->objectId());
  layer->close();
  return proxy->upgradeOpen();
}

// Converts one matching proxy entity, open for read, into a block reference.
void convertOne(ScopedOpen<AcDbProxyEntity>& proxy, AcDbBlockTable* blockTable,
                AcDbObjectId paperSpaceId, int report, AcDbObjectIdArray& unlockedLayerIds) {
  AcDbVoidPtrArray graphics;  // its storage goes with the scope, on every path
  proxy->explode(graphics);
  AcDbObjectId blockId = buildGraphicsBlock(blockTable, graphics);
  if (blockId.isNull()) return;

  AcDbBlockReference* made = nullptr;
  {
    // The owner is opened for write only to be sure it is a block that takes the
    // reference; nothing in it changes.
    AcDbBlockTableRecord* owner = nullptr;
    if (acdbOpenObject(owner, proxy->ownerId(), AcDb::kForWrite) != Acad::eOk || !owner) return;
    ScopedOpen<AcDbBlockTableRecord> ownerGuard(owner);
    made = newDbObject<AcDbBlockReference>();
    if (made) made->setBlockTableRecord(blockId);
  }
  ScopedNew<AcDbBlockReference> reference(made);
  if (!reference) return;

  Acad::ErrorStatus status = openForWrite(proxy.get(), unlockedLayerIds);
  if (status != Acad::eOk) {
    if (report) acutPrintf("\nError opening proxy %s", acadErrorStatusText(status));
    return;
  }
  if (proxy->handOverTo(reference.get(), true, true) != Acad::eOk) return;

  // The reference now holds the proxy's place; the proxy is out of the drawing.
  ScopedOpen<AcDbBlockReference> placed(reference.release());
  placed->setColor(proxy->color(), true);
  placed->setLayer(proxy->layerId(), true);
  placed->setVisibility(proxy->visibility(), true);
  placed->setLinetype(proxy->linetypeId(), true);
  delete proxy.release();
  if (placed->ownerId() == paperSpaceId) placed->erase(true);
}

}  // namespace

void convertProxyEntities(const AcDbObjectIdArray& proxyEntityIds, AcDbBlockTable* blockTable,
                          AcDbObjectId paperSpaceId, int all, const char* appName, int report,
                          ProxyCensus* census, AcDbObjectIdArray& unlockedLayerIds) {
  for (int i = 0; i < proxyEntityIds.length(); ++i) {
    AcDbObject* object = nullptr;
    if (acdbOpenAcDbObject(object, proxyEntityIds[i], AcDb::kForRead, false) != Acad::eOk ||
        !object)
      continue;
    if (!object->isKindOf(AcDbProxyEntity::desc())) {
      object->close();
      continue;
    }
    ScopedOpen<AcDbProxyEntity> proxy(static_cast<AcDbProxyEntity*>(object));
    countProxy(census, proxy->applicationDescription(), ProxyKind::kEntity);
    if (!proxyMatches(all, appName, proxy->applicationDescription())) continue;
    convertOne(proxy, blockTable, paperSpaceId, report, unlockedLayerIds);
  }
}

void relockLayers(const AcDbObjectIdArray& unlockedLayerIds) {
  for (int i = 0; i < unlockedLayerIds.length(); ++i) {
    AcDbLayerTableRecord* layer = nullptr;
    if (acdbOpenObject(layer, unlockedLayerIds[i], AcDb::kForWrite) != Acad::eOk || !layer)
      continue;
    layer->setIsLocked(true);
    layer->close();
  }
}
