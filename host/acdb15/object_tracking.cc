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
#include "acdb15/object_pool.h"
#include "acdb15/object_state.h"
#include "acdb15/sanitizers.h"
#include "acrx15/call_sites.h"
#include "acrx15/strict.h"

namespace hostdb {
namespace {

// An object a command made, with the order it was made in.
struct Made {
  uint64_t order;
  AcDbObject* object;
  AcDbHandle former;  // the handle a handed-out object had in its database
};

// The lists keep each member's place in the member itself (its slot, plus one), so
// that joining and leaving them are constant time and allocate nothing but the
// lists' amortised growth: a member leaves by taking the last one into its place.
AcDbObject* memberOf(AcDbObject* o) { return o; }
AcDbObject* memberOf(const Made& m) { return m.object; }

template <class Entry>
void join(std::vector<Entry>& list, Adesk::UInt32& slot, const Entry& entry) {
  if (slot != 0) return;
  list.push_back(entry);
  slot = static_cast<Adesk::UInt32>(list.size());
}

template <class Entry>
void leave(std::vector<Entry>& list, Adesk::UInt32& slot, Adesk::UInt32& (*slotOf)(AcDbObject*)) {
  if (slot == 0) return;
  size_t place = slot - 1;
  slot = 0;
  if (place + 1 != list.size()) {
    list[place] = list.back();
    slotOf(memberOf(list[place])) = static_cast<Adesk::UInt32>(place + 1);
  }
  list.pop_back();
}

struct Tracking {
  std::vector<AcDbObject*> open;  // AcDbObject's open slot
  std::vector<Made> made;         // AcDbObject's made slot
  uint64_t nextOrder = 0;
  std::vector<void*> quarantine;
  std::vector<AcDbObject*> abandoned;  // reported leaks, kept reachable until exit
  std::vector<AcDbDatabase*> databases;
  bool freeNow = false;
  bool leftToExit = false;  // a database was left to the process's end: so is the quarantine
  bool makingDead = false;
  // What the destructor learnt, for the operator delete that follows it.
  void* lastDestroyed = nullptr;
  AcDbStub* lastStub = nullptr;
  bool lastWasDead = false;  // a second delete: the memory is in the quarantine already
};

// Set while this thread makes objects apart (DetachedMaking). Initial-exec: the
// library is loaded with the program, and the test is a single load.
__attribute__((tls_model("initial-exec"))) thread_local bool tDetached = false;
// The block operator new gave last, until the constructor that follows takes it: an
// object whose constructor does not find itself inside it was not made with new (on
// the stack, inside another object, in an array). Inside, not at its start: a class
// may have another base before AcDbObject.
__attribute__((tls_model("initial-exec"))) thread_local char* tLastAllocated = nullptr;
__attribute__((tls_model("initial-exec"))) thread_local size_t tLastSize = 0;

void noteAllocated(void* p, size_t size) {
  tLastAllocated = static_cast<char*>(p);
  tLastSize = size;
}

Tracking& tracking() {
  static Tracking* t = new Tracking;  // never destroyed: objects may go after exit starts
  return *t;
}

// The storage of objects: the pool in a normal build, the C library's allocator
// (which the sanitizers watch) in a sanitizer build.
#if !HOST_SANITIZED
ObjectPool& pool() {
  static ObjectPool* p = new ObjectPool;  // never destroyed: objects may go after exit starts
  return *p;
}
#endif

void emptyQuarantine() {
  Tracking& t = tracking();
  for (void* p : t.quarantine) giveStorage(p);
  t.quarantine.clear();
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

namespace {

void madeNow(Tracking& t, AcDbObject* o, AcDbHandle former = AcDbHandle()) {
  Adesk::UInt32& slot = AcDbObjectState::madeSlot(o);
  if (slot == 0) join(t.made, slot, Made{t.nextOrder++, o, former});
}

void leaveMade(Tracking& t, AcDbObject* o) {
  leave(t.made, AcDbObjectState::madeSlot(o), AcDbObjectState::madeSlot);
}

void leaveOpen(Tracking& t, AcDbObject* o) {
  leave(t.open, AcDbObjectState::openSlot(o), AcDbObjectState::openSlot);
}

}  // namespace

DetachedMaking::DetachedMaking() : mWas(tDetached) { tDetached = true; }
DetachedMaking::~DetachedMaking() { tDetached = mWas; }

void noteCreated(AcDbObject* o) {
  char* at = reinterpret_cast<char*>(o);
  if (tLastAllocated && at >= tLastAllocated && at < tLastAllocated + tLastSize) {
    AcDbObjectState::set(o, kMadeWithNew, true);
    tLastAllocated = nullptr;
  }
  if (tDetached) return;
  Tracking& t = tracking();
  if (t.makingDead) return;
  madeNow(t, o);
  hoststrict::recordCallSite(o, hoststrict::SiteKind::made);
}

void noteInDatabase(AcDbObject* o) {
  leaveMade(tracking(), o);
  AcDbObjectState::set(o, kHandedOut, false);
  hoststrict::forgetCallSite(o, hoststrict::SiteKind::made);
  hoststrict::forgetCallSite(o, hoststrict::SiteKind::handedOut);
}

void noteHandedOut(AcDbObject* o, AcDbHandle former) {
  Tracking& t = tracking();
  leaveOpen(t, o);
  madeNow(t, o, former);
  AcDbObjectState::set(o, kHandedOut, true);
  hoststrict::recordCallSite(o, hoststrict::SiteKind::handedOut);
}

AcDbHandle formerHandle(const AcDbObject* o) {
  Adesk::UInt32 slot = AcDbObjectState::madeSlot(const_cast<AcDbObject*>(o));
  if (slot != 0) return tracking().made[slot - 1].former;
  AcDbObjectState::ObjectExtra* e = AcDbObjectState::extra(o);
  return e ? e->formerHandle : AcDbHandle();
}

void noteOpened(AcDbObject* o) {
  Tracking& t = tracking();
  join(t.open, AcDbObjectState::openSlot(o), o);
  hoststrict::recordCallSite(o, hoststrict::SiteKind::opened);
}
void noteClosed(AcDbObject* o) {
  leaveOpen(tracking(), o);
  hoststrict::forgetCallSite(o, hoststrict::SiteKind::opened);
}

void noteDestroyed(AcDbObject* o) {
  if (tDetached) return;
  Tracking& t = tracking();
  leaveOpen(t, o);
  leaveMade(t, o);
  hoststrict::forgetCallSites(o);
  t.lastDestroyed = o;
  t.lastStub = AcDbObjectState::stub(o);
  t.lastWasDead = isDead(o);
}

void* takeStorage(size_t size) {
#if HOST_SANITIZED
  return std::malloc(size);
#else
  return pool().take(size);
#endif
}

void giveStorage(void* p) {
#if HOST_SANITIZED
  std::free(p);
#else
  pool().give(p);
#endif
}

void* allocateObject(size_t size) {
  if (tDetached) {
    void* p = std::malloc(size);
    if (!p) throw std::bad_alloc();
    noteAllocated(p, size);
    return p;
  }
  void* p = takeStorage(size < sizeof(DeadObject) ? sizeof(DeadObject) : size);
  if (!p) throw std::bad_alloc();
  noteAllocated(p, size);
  return p;
}

void releaseObject(void* p) {
  if (!p) return;
  if (tDetached) {
    std::free(p);
    return;
  }
  Tracking& t = tracking();
  AcDbStub* stub = t.lastDestroyed == p ? t.lastStub : nullptr;
  bool again = t.lastDestroyed == p && t.lastWasDead;
  t.lastDestroyed = nullptr;
  t.lastStub = nullptr;
  t.lastWasDead = false;
  // destroyNow deletes only live objects, whose memory is never in the quarantine.
  if (t.freeNow) {
    giveStorage(p);
    return;
  }
  if (!again) t.quarantine.push_back(p);
  t.makingDead = true;
  ::new (p) DeadObject(stub);
  t.makingDead = false;
}

void destroyNow(AcDbObject* o) {
  if (!o) return;
  if (tDetached) {
    delete o;
    return;
  }
  Tracking& t = tracking();
  bool was = t.freeNow;
  t.freeNow = true;
  delete o;
  t.freeNow = was;
}

bool madeWithNew(const AcDbObject* o) { return AcDbObjectState::has(o, kMadeWithNew); }

Acad::ErrorStatus refuseNotMadeWithNew(const char* operation, const AcDbObject* o) {
  if (madeWithNew(o)) return Acad::eOk;
  hoststrict::violation(operation, describe(o),
                        "an object not made with new (on the stack, inside another object or "
                        "in an array) cannot enter the drawing; refused, nothing added");
  return Acad::eInvalidInput;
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
    hoststrict::violationAbout(o, hoststrict::SiteKind::opened);
    hoststrict::violation(command, describe(o), "still open when the command returned");
    hoststrict::forgetCallSite(o, hoststrict::SiteKind::opened);
    AcDbObjectState::readers(o) = 0;
    AcDbObjectState::set(o, kOpenForWrite, false);
  }
  for (auto& entry : open) leaveOpen(t, entry.second);

  std::vector<std::pair<uint64_t, AcDbObject*>> made;
  for (const Made& entry : t.made)
    if (!AcDbObjectState::stub(entry.object)) made.emplace_back(entry.order, entry.object);
  std::sort(made.begin(), made.end());
  for (auto& entry : made) {
    AcDbObject* o = entry.second;
    bool handedOut = AcDbObjectState::has(o, kHandedOut);
    hoststrict::violationAbout(o, handedOut ? hoststrict::SiteKind::handedOut
                                            : hoststrict::SiteKind::made);
    if (handedOut)
      hoststrict::violation(command, describe(o),
                            "handed out of the drawing and not deleted when the command returned");
    else
      hoststrict::violation(command, describe(o),
                            "neither added to the drawing nor deleted when the command returned");
    // A leak kept to the end: its former handle moves to the object, for later messages.
    AcDbHandle former = t.made[AcDbObjectState::madeSlot(o) - 1].former;
    if (!former.isNull()) AcDbObjectState::ensureExtra(o).formerHandle = former;
    leaveMade(t, o);
    hoststrict::forgetCallSites(o);
    t.abandoned.push_back(o);
  }
}

struct CommandEndCheckRegistrar {
  CommandEndCheckRegistrar() { hoststrict::addCommandEndCheck(checkObjectsAtCommandEnd); }
} gCommandEndCheck;

}  // namespace
}  // namespace hostdb
