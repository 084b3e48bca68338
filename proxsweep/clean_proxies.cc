#include "clean_proxies.h"

#include "acutads.h"
#include "dbapserv.h"
#include "dbdict.h"
#include "dbproxy.h"
#include "dbsymtb.h"
#include "entity_pass.h"
#include "object_pass.h"
#include "scoped_object.h"

namespace {

AcDbDatabase* workingDatabase() {
  AcDbHostApplicationServices* services = acdbHostApplicationServices();
  return services ? services->workingDatabase() : nullptr;
}

// Counts and lists the proxy objects of the named objects dictionary's tree.
void collectFromNamedObjects(ProxyCensus* census, AcDbObjectIdArray& proxyObjectIds) {
  AcDbDatabase* db = workingDatabase();
  AcDbDictionary* named = nullptr;
  if (!db || db->getNamedObjectsDictionary(named, AcDb::kForRead) != Acad::eOk || !named) return;
  collectProxyObjects(named, census, proxyObjectIds);
  named->close();
}

// Scans the blocks and runs the entity pass, then locks the unlocked layers again.
// False when the run stopped early: the block table did not open or could not be
// written, so no entity was counted.
bool convertFromBlocks(int all, const char* appName, int report, ProxyCensus* census) {
  AcDbDatabase* db = workingDatabase();
  AcDbBlockTable* table = nullptr;
  if (!db || db->getSymbolTable(table, AcDb::kForRead) != Acad::eOk || !table) return false;
  ScopedOpen<AcDbBlockTable> blockTable(table);

  AcDbObjectId paperSpaceId;
  blockTable->getAt("*Paper_Space", paperSpaceId, false);

  AcDbObjectIdArray proxyEntityIds;
  collectProxyEntities(table, proxyEntityIds);
  if (blockTable->upgradeOpen() != Acad::eOk) {
    acutPrintf("\nCannot open table for Write");
    return false;
  }
  AcDbObjectIdArray unlockedLayerIds;
  convertProxyEntities(proxyEntityIds, table, paperSpaceId, all, appName, report, census,
                       unlockedLayerIds);
  blockTable.close();
  relockLayers(unlockedLayerIds);
  return true;
}

}  // namespace

void cleanProxies(int all, const char* appName, int report) {
  ProxyCensus* census = newProxyCensus();
  if (!census) return;

  AcDbObjectIdArray proxyObjectIds;
  collectFromNamedObjects(census, proxyObjectIds);
  replaceProxyObjects(proxyObjectIds, all, appName);

  bool converted = convertFromBlocks(all, appName, report, census);
  // Without the entity pass the table is not printed, but the census still goes.
  printCensusReport(census, converted ? report : 0);
}

void collectProxyObjects(AcDbDictionary* dictionary, ProxyCensus* census,
                         AcDbObjectIdArray& proxyObjectIds) {
  AcDbDictionaryIterator* iterator = dictionary->newIterator(AcRx::kDictCollated);
  if (!iterator) return;  // no iterator: nothing to walk
  for (; !iterator->done(); iterator->next()) {
    AcDbObject* object = nullptr;
    if (iterator->getObject(object, AcDb::kForRead) != Acad::eOk || !object) continue;
    if (object->isKindOf(AcDbDictionary::desc())) {
      collectProxyObjects(static_cast<AcDbDictionary*>(object), census, proxyObjectIds);
    } else if (object->isKindOf(AcDbProxyObject::desc())) {
      countProxy(census, static_cast<AcDbProxyObject*>(object)->applicationDescription(),
                 ProxyKind::kObject);
      proxyObjectIds.append(object->objectId());
    }
    object->close();
  }
  delete iterator;
}

namespace {

// Lists the proxy entities of one block, open for read.
void collectBlockProxies(AcDbBlockTableRecord* block, AcDbObjectIdArray& proxyEntityIds) {
  AcDbBlockTableRecordIterator* iterator = nullptr;
  if (block->newIterator(iterator, true, true) != Acad::eOk || !iterator) return;
  for (; !iterator->done(); iterator->step(true, true)) {
    AcDbEntity* entity = nullptr;
    if (iterator->getEntity(entity, AcDb::kForRead, false) != Acad::eOk || !entity) continue;
    if (entity->isKindOf(AcDbProxyEntity::desc())) proxyEntityIds.append(entity->objectId());
    entity->close();
  }
  delete iterator;
}

}  // namespace

void collectProxyEntities(AcDbBlockTable* blockTable, AcDbObjectIdArray& proxyEntityIds) {
  AcDbBlockTableIterator* iterator = nullptr;
  if (blockTable->newIterator(iterator, true, true) != Acad::eOk || !iterator) return;
  for (; !iterator->done(); iterator->step(true, true)) {
    AcDbBlockTableRecord* block = nullptr;
    if (iterator->getRecord(block, AcDb::kForRead, false) != Acad::eOk || !block) {
      acutPrintf("\nCannot open a BTR");
      continue;
    }
    collectBlockProxies(block, proxyEntityIds);
    block->close();
  }
  delete iterator;
}
