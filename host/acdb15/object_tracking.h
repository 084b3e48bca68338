// The strict host's watch over drawing objects: which are open, which a command
// made and must still add or delete, and the quarantine that keeps the memory of
// deleted objects so that a second close or delete is caught without touching
// freed memory. Stand-in only.
#pragma once
#include <cstddef>

#include "acadstrc.h"
#include "dbid.h"

class AcDbObject;
class AcDbDatabase;

namespace hostdb {

void noteCreated(AcDbObject* o);     // made: its maker adds or deletes it
void noteInDatabase(AcDbObject* o);  // entered a database
void noteHandedOut(AcDbObject* o, AcDbHandle former);  // left its database: its caller deletes it
// The handle a handed-out object had (null when unknown).
AcDbHandle formerHandle(const AcDbObject* o);
void noteOpened(AcDbObject* o);
void noteClosed(AcDbObject* o);      // no open left
void noteDestroyed(AcDbObject* o);
// Whether o's memory came from AcDbObject's operator new; the refusal, with its
// violation, of an object that did not (eInvalidInput), for the calls that add one.
bool madeWithNew(const AcDbObject* o);
Acad::ErrorStatus refuseNotMadeWithNew(const char* operation, const AcDbObject* o);

// The storage of drawing objects (AcDbObject's operator new and delete).
void* allocateObject(size_t size);
void releaseObject(void* p);
// Storage of the same pool for the host's own small texts (record names): given
// back at once with giveStorage, never through the quarantine. Null when memory
// runs out.
void* takeStorage(size_t size);
void giveStorage(void* p);
// Deletes a live object that the host itself owns (never one already deleted),
// giving its memory back at once.
void destroyNow(AcDbObject* o);

// Objects made apart from every database and from the watch, on a thread that is
// not the host's (a parse thread making a proxy's graphics ahead of the reader):
// while one lives on a thread, the objects made and deleted there are plain
// allocations that nothing records. They never reach a module or a database.
class DetachedMaking {
 public:
  DetachedMaking();
  ~DetachedMaking();
  DetachedMaking(const DetachedMaking&) = delete;
  DetachedMaking& operator=(const DetachedMaking&) = delete;

 private:
  bool mWas;
};

// The quarantine is emptied when the last database goes.
void databaseCreated(AcDbDatabase* db);
void databaseDestroyed(AcDbDatabase* db);
// A database left to the end of the process: no longer alive, never destroyed; the
// quarantine is left as it is.
void databaseLeftToExit(AcDbDatabase* db);

}  // namespace hostdb
