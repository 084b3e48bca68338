/*
 * Walks the working database in two halves, first the named objects dictionary and then the block
 * table, and gathers the ids of the proxies it meets. Each half hands its ids to reopenEach, which
 * opens and closes those objects once more. The lists hold ids and not pointers, so the walk can
 * close an object at once and still reach it again later. Objects are opened for read only.
 */
#include "bare_walk.h"

#include "acutads.h"
#include "common/floor_module.h"
#include "common/process_stats.h"
#include "dbapserv.h"
#include "dbdatabase.h"
#include "dbdict.h"
#include "dbproxy.h"
#include "dbsymtb.h"

namespace barewalk {

namespace {

using benchfloor::CloseOnExit;

void walkRecord(const AcDbBlockTableRecord* record, AcDbObjectIdArray& proxyEntityIds) {
  AcDbBlockTableRecordIterator* it = nullptr;
  if (record->newIterator(it, true, true) != Acad::eOk || !it) return;
  for (; !it->done(); it->step(true, true)) {
    AcDbEntity* ent = nullptr;
    if (it->getEntity(ent, AcDb::kForRead, false) != Acad::eOk) continue;
    if (ent->isKindOf(AcDbProxyEntity::desc())) proxyEntityIds.append(ent->objectId());
    ent->close();
  }
  delete it;
}

}  // namespace

void walkDictionary(const AcDbDictionary* dict, AcDbObjectIdArray& proxyObjectIds) {
  AcDbDictionaryIterator* it = dict->newIterator(AcRx::kDictCollated);
  if (!it) return;
  for (; !it->done(); it->next()) {
    AcDbObject* obj = nullptr;
    if (it->getObject(obj, AcDb::kForRead) != Acad::eOk) continue;
    // Closes obj at the end of this pass, after the recursion below has returned, so a chain of
    // nested dictionaries stays open from the top down to the one being walked.
    CloseOnExit closer(obj);
    if (obj->isKindOf(AcDbDictionary::desc()))
      walkDictionary(static_cast<AcDbDictionary*>(obj), proxyObjectIds);
    else if (obj->isKindOf(AcDbProxyObject::desc()))
      proxyObjectIds.append(obj->objectId());
  }
  delete it;
}

void walkBlockTable(const AcDbBlockTable* table, AcDbObjectIdArray& proxyEntityIds) {
  AcDbBlockTableIterator* it = nullptr;
  if (table->newIterator(it, true, true) != Acad::eOk || !it) return;
  for (; !it->done(); it->step(true, true)) {
    AcDbBlockTableRecord* record = nullptr;
    if (it->getRecord(record, AcDb::kForRead, false) != Acad::eOk) continue;
    CloseOnExit closer(record);
    walkRecord(record, proxyEntityIds);
  }
  delete it;
}

void reopenEach(const AcDbObjectIdArray& ids) {
  for (int i = 0; i < ids.length(); ++i) {
    AcDbObject* obj = nullptr;
    // The false refuses erased objects; an id that does not open is skipped and the rest still
    // run.
    if (acdbOpenAcDbObject(obj, ids[i], AcDb::kForRead, false) != Acad::eOk) continue;
    obj->close();
  }
}

void bareWalkCommand() {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!db) return;
  AcDbObjectIdArray proxyObjectIds;
  AcDbObjectIdArray proxyEntityIds;

  AcDbDictionary* nod = nullptr;
  if (db->getNamedObjectsDictionary(nod, AcDb::kForRead) == Acad::eOk) {
    walkDictionary(nod, proxyObjectIds);
    nod->close();
  }
  reopenEach(proxyObjectIds);

  AcDbBlockTable* table = nullptr;
  if (db->getSymbolTable(table, AcDb::kForRead) == Acad::eOk) {
    AcDbObjectId paperSpaceId;
    table->getAt("*Paper_Space", paperSpaceId, false);
    walkBlockTable(table, proxyEntityIds);
    // The block table is still open here, while the dictionary above is closed before its proxies
    // are reopened.
    reopenEach(proxyEntityIds);
    table->close();
  }
  acutPrintf("\nWalked %d proxy objects and %d proxy entities; resident %ld kB.",
             proxyObjectIds.length(), proxyEntityIds.length(), benchcommon::residentKb());
}

}  // namespace barewalk
