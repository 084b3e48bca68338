// Open objects, objects a command made, and the quarantine of deleted objects.
#include "acdb15/object_tracking.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "acdb15/database_data.h"
#include "acdb15/object_state.h"
#include "acrx15/strict.h"

namespace hostdb {
namespace {

struct Tracking {
  std::unordered_set<AcDbObject*> open;
  std::unordered_map<AcDbObject*, uint64_t> made;  // object -> order made
  uint64_t nextOrder = 0;
  std::vector<void*> quarantine;
  std::unordered_set<void*> quarantined;
  std::vector<AcDbObject*> abandoned;  // reported leaks, kept reachable until exit
  std::vector<AcDbDatabase*> databases;
  bool freeNow = false;
  bool leftToExit = false;  // a database was left to the process's end: so is the quarantine
  bool makingDead = false;
  // What the destructor learnt, for the operator delete that follows it.
  void* lastDestroyed = nullptr;
  AcDbStub* lastStub = nullptr;
};

Tracking& tracking() {
  static Tracking* t = new Tracking;  // never destroyed: objects may go after exit starts
  return *t;
}

void emptyQuarantine() {
  Tracking& t = tracking();
  for (void* p : t.quarantine) std::free(p);
  t.quarantine.clear();
  t.quarantined.clear();
}

// Frees the quarantine at exit so that no deleted object shows as a leak.
struct QuarantineOwner {
  ~QuarantineOwner() {
    if (!tracking().leftToExit) emptyQuarantine();
  }
} gQuarantineOwner;

}  // namespace

// What a deleted object becomes in the quarantine: a valid AcDbObject that knows
// only that it is dead and which stub it had.
class DeadObject : public AcDbObject {
 public:
  explicit DeadObject(AcDbStub* stub) {
    AcDbObjectState::stub(this) = stub;
    AcDbObjectState::flags(this) = kDead;
  }
  ~DeadObject() override = default;
};

void noteCreated(AcDbObject* o) {
  Tracking& t = tracking();
  if (t.makingDead) return;
  t.made.emplace(o, t.nextOrder++);
}

void noteInDatabase(AcDbObject* o) {
  tracking().made.erase(o);
  AcDbObjectState::set(o, kHandedOut, false);
}

void noteHandedOut(AcDbObject* o) {
  Tracking& t = tracking();
  t.open.erase(o);
  t.made.emplace(o, t.nextOrder++);
  AcDbObjectState::set(o, kHandedOut, true);
}

void noteOpened(AcDbObject* o) { tracking().open.insert(o); }
void noteClosed(AcDbObject* o) { tracking().open.erase(o); }

void noteDestroyed(AcDbObject* o) {
  Tracking& t = tracking();
  t.open.erase(o);
  t.made.erase(o);
  t.lastDestroyed = o;
  t.lastStub = AcDbObjectState::stub(o);
}

void* allocateObject(size_t size) {
  void* p = std::malloc(size < sizeof(DeadObject) ? sizeof(DeadObject) : size);
  if (!p) throw std::bad_alloc();
  return p;
}

void releaseObject(void* p) {
  if (!p) return;
  Tracking& t = tracking();
  AcDbStub* stub = t.lastDestroyed == p ? t.lastStub : nullptr;
  t.lastDestroyed = nullptr;
  t.lastStub = nullptr;
  // destroyNow deletes only live objects, whose memory is never in the quarantine.
  if (t.freeNow) {
    std::free(p);
    return;
  }
  bool again = t.quarantined.count(p) != 0;
  if (!again) {
    t.quarantine.push_back(p);
    t.quarantined.insert(p);
  }
  t.makingDead = true;
  ::new (p) DeadObject(stub);
  t.makingDead = false;
}

void destroyNow(AcDbObject* o) {
  if (!o) return;
  Tracking& t = tracking();
  bool was = t.freeNow;
  t.freeNow = true;
  delete o;
  t.freeNow = was;
}

void databaseCreated(AcDbDatabase* db) { tracking().databases.push_back(db); }

void databaseDestroyed(AcDbDatabase* db) {
  Tracking& t = tracking();
  t.databases.erase(std::remove(t.databases.begin(), t.databases.end(), db), t.databases.end());
  if (t.databases.empty()) emptyQuarantine();
}

void databaseLeftToExit(AcDbDatabase* db) {
  Tracking& t = tracking();
  t.leftToExit = true;
  t.databases.erase(std::remove(t.databases.begin(), t.databases.end(), db), t.databases.end());
}

const std::vector<AcDbDatabase*>& liveDatabases() { return tracking().databases; }

namespace {

// At each command end: objects left open are reported and closed; objects the
// command made that are neither in a database nor deleted are reported.
void checkObjectsAtCommandEnd(const std::string& command) {
  Tracking& t = tracking();
  std::vector<std::pair<uint64_t, AcDbObject*>> open;
  for (AcDbObject* o : t.open) {
    AcDbStub* s = AcDbObjectState::stub(o);
    if (s && s->object == o) open.emplace_back(s->handle.value(), o);
  }
  std::sort(open.begin(), open.end());
  for (auto& entry : open) {
    AcDbObject* o = entry.second;
    hoststrict::violation(command, describe(o), "still open when the command returned");
    AcDbObjectState::readers(o) = 0;
    AcDbObjectState::set(o, kOpenForWrite, false);
  }
  for (auto& entry : open) t.open.erase(entry.second);

  std::vector<std::pair<uint64_t, AcDbObject*>> made;
  for (auto& entry : t.made)
    if (!AcDbObjectState::stub(entry.first))
      made.emplace_back(entry.second, entry.first);
  std::sort(made.begin(), made.end());
  for (auto& entry : made) {
    AcDbObject* o = entry.second;
    if (AcDbObjectState::has(o, kHandedOut))
      hoststrict::violation(command, describe(o),
                            "handed out of the drawing and not deleted when the command returned");
    else
      hoststrict::violation(command, describe(o),
                            "neither added to the drawing nor deleted when the command returned");
    t.made.erase(o);
    t.abandoned.push_back(o);
  }
}

struct CommandEndCheckRegistrar {
  CommandEndCheckRegistrar() { hoststrict::addCommandEndCheck(checkObjectsAtCommandEnd); }
} gCommandEndCheck;

}  // namespace
}  // namespace hostdb
