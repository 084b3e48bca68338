// Open objects, objects a command made, and the quarantine of deleted objects.
#include "acdb15/object_tracking.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "acdb15/database_data.h"
#include "acdb15/object_state.h"
#include "acrx15/strict.h"

namespace hostdb {
namespace {

// Both lists are intrusive: an object's slot holds its place in the one list it is
// in (never both: an object is open only once it is in a database, and it is
// "made" only while it is not), so that noting costs O(1) and allocates nothing.
struct Tracking {
  // Objects open now, in no order (removal moves the last one into the gap).
  std::vector<AcDbObject*> open;
  // Objects made (or handed out) and neither in a database nor deleted yet, in
  // the order made; one that leaves leaves a null, swept out when nulls dominate.
  std::vector<AcDbObject*> made;
  size_t madeLive = 0;
  std::vector<void*> quarantine;
  std::vector<AcDbObject*> abandoned;  // reported leaks, kept reachable until exit
  std::vector<AcDbDatabase*> databases;
  bool freeNow = false;
  bool leftToExit = false;  // a database was left to the process's end: so is the quarantine
  bool makingDead = false;
  // What the destructor learnt, for the operator delete that follows it.
  void* lastDestroyed = nullptr;
  AcDbStub* lastStub = nullptr;
  bool lastWasDead = false;  // its memory is in the quarantine already
};

Tracking& tracking() {
  static Tracking* t = new Tracking;  // never destroyed: objects may go after exit starts
  return *t;
}

void emptyQuarantine() {
  Tracking& t = tracking();
  for (void* p : t.quarantine) std::free(p);
  t.quarantine.clear();
}

void unlistMade(Tracking& t, AcDbObject* o);

void unlistOpen(Tracking& t, AcDbObject* o) {
  if (!AcDbObjectState::has(o, kListedOpen)) return;
  size_t at = AcDbObjectState::slot(o) - 1;
  AcDbObject* last = t.open.back();
  t.open[at] = last;
  AcDbObjectState::slot(last) = static_cast<Adesk::UInt32>(at + 1);
  t.open.pop_back();
  AcDbObjectState::slot(o) = 0;
  AcDbObjectState::set(o, kListedOpen, false);
}

void listOpen(Tracking& t, AcDbObject* o) {
  if (AcDbObjectState::has(o, kListedOpen)) return;
  unlistMade(t, o);
  t.open.push_back(o);
  AcDbObjectState::slot(o) = static_cast<Adesk::UInt32>(t.open.size());
  AcDbObjectState::set(o, kListedOpen, true);
}

// Sweeps the nulls out of the made list, keeping its order.
void compactMade(Tracking& t) {
  size_t kept = 0;
  for (AcDbObject* o : t.made) {
    if (!o) continue;
    t.made[kept++] = o;
    AcDbObjectState::slot(o) = static_cast<Adesk::UInt32>(kept);
  }
  t.made.resize(kept);
}

void unlistMade(Tracking& t, AcDbObject* o) {
  if (!AcDbObjectState::has(o, kListedMade)) return;
  t.made[AcDbObjectState::slot(o) - 1] = nullptr;
  AcDbObjectState::slot(o) = 0;
  AcDbObjectState::set(o, kListedMade, false);
  --t.madeLive;
  if (t.made.size() > 64 && t.made.size() > 4 * t.madeLive) compactMade(t);
}

void listMade(Tracking& t, AcDbObject* o) {
  if (AcDbObjectState::has(o, kListedMade)) return;
  unlistOpen(t, o);
  t.made.push_back(o);
  AcDbObjectState::slot(o) = static_cast<Adesk::UInt32>(t.made.size());
  AcDbObjectState::set(o, kListedMade, true);
  ++t.madeLive;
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
  listMade(t, o);
}

void noteInDatabase(AcDbObject* o) {
  unlistMade(tracking(), o);
  AcDbObjectState::set(o, kHandedOut, false);
}

void noteHandedOut(AcDbObject* o) {
  Tracking& t = tracking();
  unlistOpen(t, o);
  listMade(t, o);
  AcDbObjectState::set(o, kHandedOut, true);
}

void noteOpened(AcDbObject* o) { listOpen(tracking(), o); }
void noteClosed(AcDbObject* o) { unlistOpen(tracking(), o); }

void noteDestroyed(AcDbObject* o) {
  Tracking& t = tracking();
  t.lastWasDead = isDead(o);
  if (!t.lastWasDead) {
    unlistOpen(t, o);
    unlistMade(t, o);
  }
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
  bool known = t.lastDestroyed == p;
  AcDbStub* stub = known ? t.lastStub : nullptr;
  // A second delete meets the dead object that the first one left in the memory.
  bool again = known && t.lastWasDead;
  t.lastDestroyed = nullptr;
  t.lastStub = nullptr;
  t.lastWasDead = false;
  // destroyNow deletes only live objects, whose memory is never in the quarantine.
  if (t.freeNow) {
    std::free(p);
    return;
  }
  if (!again) t.quarantine.push_back(p);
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
  if (t.open.empty() && t.madeLive == 0) return;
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
  for (auto& entry : open) unlistOpen(t, entry.second);

  std::vector<AcDbObject*> made;
  for (AcDbObject* o : t.made)
    if (o && !AcDbObjectState::stub(o)) made.push_back(o);  // in the order made
  for (AcDbObject* o : made) {
    if (AcDbObjectState::has(o, kHandedOut))
      hoststrict::violation(command, describe(o),
                            "handed out of the drawing and not deleted when the command returned");
    else
      hoststrict::violation(command, describe(o),
                            "neither added to the drawing nor deleted when the command returned");
    unlistMade(t, o);
    t.abandoned.push_back(o);
  }
}

struct CommandEndCheckRegistrar {
  CommandEndCheckRegistrar() { hoststrict::addCommandEndCheck(checkObjectsAtCommandEnd); }
} gCommandEndCheck;

}  // namespace
}  // namespace hostdb
