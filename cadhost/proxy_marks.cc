/*
 * Walks the block table, its blocks and their entities, and builds the map that svg_writer later
 * looks up. A null database or a block table that does not open gives an empty map, while a block
 * or entity that does not open is skipped alone.
 */
#include "cadhost/proxy_marks.h"

#include "acad/host_work.h"
#include "dbdatabase.h"
#include "dbproxy.h"
#include "dbsymtb.h"

namespace cadhost {

std::string applicationLabel(const char* application) {
  return application ? application : "(none)";
}

ProxyEntities proxyEntitiesOf(AcDbDatabase* db) {
  hostacad::HostWork hostWork;
  ProxyEntities found;
  AcDbBlockTable* table = nullptr;
  if (!db || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return found;
  AcDbBlockTableIterator* blocks = nullptr;
  if (table->newIterator(blocks) == Acad::eOk) {
    for (; !blocks->done(); blocks->step()) {
      AcDbBlockTableRecord* block = nullptr;
      if (blocks->getRecord(block, AcDb::kForRead) != Acad::eOk) continue;
      AcDbBlockTableRecordIterator* it = nullptr;
      if (block->newIterator(it) == Acad::eOk) {
        for (; !it->done(); it->step()) {
          AcDbEntity* entity = nullptr;
          // The key is the handle, since the lookup comes later, when another entity may hold that
          // handle in the proxy's place.
          if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk) continue;
          if (const AcDbProxyEntity* proxy = AcDbProxyEntity::cast(entity))
            found[entity->objectId().handle().value()] =
                applicationLabel(proxy->applicationDescription());
          entity->close();
        }
        delete it;
      }
      block->close();
    }
    delete blocks;
  }
  table->close();
  return found;
}

}  // namespace cadhost
