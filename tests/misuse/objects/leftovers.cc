// What a module leaves behind or walks into: a cyclic extended-data chain, a side
// database never deleted, iterators used after their block, table or dictionary was
// closed, a service left in the registry, and a second copy of this module under
// another name.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "acutads.h"
#include "dbapserv.h"
#include "dbdatabase.h"
#include "dbdict.h"
#include "dbents.h"
#include "dbsymtb.h"
#include "objects.h"
#include "rxdict.h"
#include "rxregsvc.h"

namespace misuse {
namespace {

resbuf* textRecord(int code, const char* text) {
  resbuf* rb = acutNewRb(code);
  if (rb) rb->resval.rstring = strdup(text);
  return rb;
}

// A service of this module's own class: its code goes when the module does.
class LeftService : public AcRxObject {};

}  // namespace

void cyclicXDataCommand() {
  AcDbCircle* circle = nullptr;
  if (acdbOpenObject(circle, addCircle(), AcDb::kForWrite) != Acad::eOk) return;
  resbuf* app = textRecord(1001, "MUOBJECTS");
  resbuf* first = textRecord(1000, "first");
  resbuf* second = textRecord(1000, "second");
  if (app && first && second) {
    app->rbnext = first;
    first->rbnext = second;
    second->rbnext = app;  // back to the head
    expectStatus("MUCYCLICXDATA", "setXData of a ring", circle->setXData(app),
                 Acad::eInvalidInput);
    second->rbnext = first;  // back to a record in the middle
    expectStatus("MUCYCLICXDATA", "setXData of a chain that loops", circle->setXData(app),
                 Acad::eInvalidInput);
    second->rbnext = nullptr;
  }
  circle->close();
  acutRelRb(app);
  acutRelRb(first);
  acutRelRb(second);
}

void sideDatabaseCommand() {
  // Made, used and lost: nothing deletes it.
  AcDbDatabase* side = new AcDbDatabase;
  acutPrintf("\nMUSIDEDB: a side database of %s", side->namedObjectsDictionaryId().isNull()
                                                       ? "no objects" : "its own");
}

void iteratorAfterCloseCommand() {
  addCircle();
  AcDbBlockTableRecord* space = openModelSpace();
  if (!space) return;
  AcDbBlockTableRecordIterator* entities = nullptr;
  if (space->newIterator(entities) != Acad::eOk) {
    space->close();
    return;
  }
  space->close();
  AcDbObjectId id;
  entities->getEntityId(id);
  entities->step();
  delete entities;
  AcDbLayerTable* layers = nullptr;
  if (drawing()->getLayerTable(layers, AcDb::kForRead) != Acad::eOk) return;
  AcDbSymbolTableIterator* records = nullptr;
  if (layers->newIterator(records) != Acad::eOk) {
    layers->close();
    return;
  }
  layers->close();
  records->getRecordId(id);
  delete records;
  AcDbDictionary* named = nullptr;
  if (drawing()->getNamedObjectsDictionary(named, AcDb::kForRead) != Acad::eOk) return;
  AcDbDictionaryIterator* entries = named->newIterator();
  named->close();
  if (!entries) return;
  entries->objectId();
  entries->next();
  delete entries;
}

void serviceLeftCommand() {
  AcRxDictionary* services =
      AcRxDictionary::cast(acrxSysRegistry()->at("ServiceDictionary"));
  if (services) services->atPut("MUOBJECTS_SERVICE", new LeftService);
}

// Copies this module's file to misuse_objects_twin.so in the working folder, for the
// script to load as a module of another name.
void copySelfCommand() {
  Dl_info info;
  if (dladdr(reinterpret_cast<void*>(&copySelfCommand), &info) == 0 || !info.dli_fname) return;
  std::ifstream in(info.dli_fname, std::ios::binary);
  std::ofstream out("misuse_objects_twin.so", std::ios::binary);
  out << in.rdbuf();
  if (!out) std::fprintf(stderr, "MUCOPYSELF: cannot copy %s\n", info.dli_fname);
}

}  // namespace misuse
