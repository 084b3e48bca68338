#include "acdb15/database_exit.h"


#include "acdb15/database_data.h"
#include "acdb15/object_state.h"
#include "acdb15/object_tracking.h"
#include "acdb15/sanitizers.h"
#include "acrx15/strict.h"
#include "dbapserv.h"


namespace hostdb {

void closeDatabaseAtExit(AcDbDatabase* db) {
  if (!db) return;
#if HOST_SANITIZED
  delete db;
#else
  if (s_pServices && s_pServices->workingDatabase() == db) s_pServices->setWorkingDatabase(nullptr);
  // Each object is read once, in the order of the stubs: ask for the objects a few
  // stubs ahead, so that their memory comes in while this one is looked at.
  constexpr size_t kAhead = 8;
  Stubs& stubs = db->data()->stubs;
  auto ahead = stubs.begin();
  for (size_t i = 0; i < kAhead && ahead != stubs.end(); ++i) ++ahead;
  for (AcDbStub& s : stubs) {
    if (ahead != stubs.end()) {
      if (ahead->object) __builtin_prefetch(ahead->object);
      ++ahead;
    }
    AcDbObject* o = s.object;
    if (!o || isDead(o) || isDrawingClass(o->isA())) continue;
    s.object = nullptr;
    AcDbObjectState::stub(o) = nullptr;
    destroyNow(o);
  }
  databaseLeftToExit(db);
#endif
}

void reportSideDatabasesLeft() {
  for (AcDbDatabase* db : liveDatabases()) {
    (void)db;
    hoststrict::violation("end of the run", "AcDbDatabase (a side database)",
                          "made and never deleted");
  }
}

}  // namespace hostdb
