// The database's record of each object (its stub) and the stand-in's access to the
// private state of drawing objects. Stand-in only.
#pragma once
#include <cstdint>
#include <string>

#include "acdb15/xdata.h"
#include "acrx15/strict.h"
#include "dbdict.h"
#include "dbmain.h"
#include "dbproxy.h"
#include "dbsymtb.h"

// One object of a database: its handle and the object that holds the id now. The
// stub outlives erase and hand-over; it is freed with its database.
struct AcDbStub {
  AcDbHandle handle;
  AcDbObject* object = nullptr;  // null for a handle named before its object was read
  const char* className = nullptr;  // of the object, for messages after it is gone
  AcDbDatabase* database() const;  // the database whose stubs hold this one
};

namespace hostdb {
enum ObjectFlag : uint32_t {
  kOpenForWrite = 1u << 0,
  kErased = 1u << 1,
  kDead = 1u << 2,       // deleted; the memory waits in the quarantine
  kHandedOut = 1u << 3,  // left the database by handOverTo; its caller deletes it
  kTextLent = 1u << 4,   // a text of its own was lent to a module (strict host)
  kHasExtra = 1u << 5,   // has an AcDbObject::Extra (see AcDbObjectState::extra)
  kMadeWithNew = 1u << 6,  // its memory came from AcDbObject's operator new
};
}  // namespace hostdb

struct AcDbObject::Extra {
  hostdb::XData xdata;
  AcDbObjectId extensionDictionary;
  AcDbHandle formerHandle;  // the handle it had before a hand-over took it out
};

struct AcDbObjectState {
  // The private parts of the containers, named for the stand-in's own files.
  typedef AcDbSymbolTable::Records TableRecords;
  typedef AcDbBlockTableRecord::EntityList BlockEntities;
  typedef AcDbDictionary::Entries DictEntries;
  typedef AcDbDictionaryIterator::Order DictOrder;
  typedef AcDbProxyObject::Data ProxyObjectData;
  typedef AcDbProxyEntity::Data ProxyEntityData;
  typedef AcDbObject::Extra ObjectExtra;

  static AcDbStub*& stub(AcDbObject* o) { return o->mStub; }
  static AcDbStub* stub(const AcDbObject* o) { return o->mStub; }
  static AcDbObjectId& owner(AcDbObject* o) { return o->mOwnerId; }
  static AcDbObjectId owner(const AcDbObject* o) { return o->mOwnerId; }
  static Adesk::Int32& readers(AcDbObject* o) { return o->mReaders; }
  static Adesk::Int32 readers(const AcDbObject* o) { return o->mReaders; }
  static Adesk::UInt32& flags(AcDbObject* o) { return o->mFlags; }
  static Adesk::UInt32& openSlot(AcDbObject* o) { return o->mOpenSlot; }
  static Adesk::UInt32& madeSlot(AcDbObject* o) { return o->mMadeSlot; }
  static Adesk::UInt32 flags(const AcDbObject* o) { return o->mFlags; }
  static bool has(const AcDbObject* o, hostdb::ObjectFlag f) { return (o->mFlags & f) != 0; }
  static void set(AcDbObject* o, hostdb::ObjectFlag f, bool on) {
    if (on) o->mFlags |= f; else o->mFlags &= ~static_cast<Adesk::UInt32>(f);
  }
  // The extras of the objects that have them are kept beside the objects (most
  // have none), found by object when its flag says there is one.
  static AcDbObject::Extra* extra(const AcDbObject* o) {
    return has(o, hostdb::kHasExtra) ? extraOf(o) : nullptr;
  }
  static AcDbObject::Extra& ensureExtra(AcDbObject* o) {
    return has(o, hostdb::kHasExtra) ? *extraOf(o) : addExtra(o);
  }
  // Moves the extended data and extension dictionary (as asked) from one object to another.
  static void moveExtra(AcDbObject* from, AcDbObject* to, bool xdata, bool extDict);
  static void dropExtra(AcDbObject* o) {
    if (has(o, hostdb::kHasExtra)) removeExtra(o);
  }
  // The extension dictionary without the read check (the host's own reading).
  static AcDbObjectId extensionDictionary(const AcDbObject* o) {
    const AcDbObject::Extra* e = extra(o);
    return e ? e->extensionDictionary : AcDbObjectId::kNull;
  }

  static AcDbObjectId& layer(AcDbEntity* e) { return e->mLayerId; }
  static AcDbObjectId layer(const AcDbEntity* e) { return e->mLayerId; }
  static AcDbObjectId& linetype(AcDbEntity* e) { return e->mLinetypeId; }
  static AcDbObjectId linetype(const AcDbEntity* e) { return e->mLinetypeId; }
  static AcCmColor& color(AcDbEntity* e) { return e->mColor; }
  static AcDb::Visibility& visibility(AcDbEntity* e) { return e->mVisibility; }

  static const char* name(const AcDbSymbolTableRecord* r) { return r->mName ? r->mName : ""; }
  static bool locked(const AcDbLayerTableRecord* r) { return r->mLocked; }
  static AcGePoint3d origin(const AcDbBlockTableRecord* b) { return b->mOrigin; }
  static AcDbSymbolTable::Records& records(const AcDbSymbolTable* t);
  static AcDbBlockTableRecord::EntityList& entities(const AcDbBlockTableRecord* b);
  static AcDbDictionary::Entries& entries(const AcDbDictionary* d);

  static AcDbObject::Extra* extraOf(const AcDbObject* o);  // o has kHasExtra
  static AcDbObject::Extra& addExtra(AcDbObject* o);       // o has none yet
  static void removeExtra(AcDbObject* o);                  // o has kHasExtra

  static AcDbProxyObject* newProxyObject();
  static AcDbProxyEntity* newProxyEntity();
  static AcDbProxyObject::Data& proxyData(const AcDbProxyObject* p);
  static AcDbProxyEntity::Data& proxyData(const AcDbProxyEntity* p);
};

namespace hostdb {

inline AcDbStub* stubOf(const AcDbObject* o) { return AcDbObjectState::stub(o); }
inline bool isDead(const AcDbObject* o) { return AcDbObjectState::has(o, kDead); }
inline bool isErasedFlag(const AcDbObject* o) { return AcDbObjectState::has(o, kErased); }
inline bool isWriteOpen(const AcDbObject* o) { return AcDbObjectState::has(o, kOpenForWrite); }
inline bool isOpen(const AcDbObject* o) {
  return isWriteOpen(o) || AcDbObjectState::readers(o) > 0;
}

// The object an id names now, or null.
inline AcDbObject* objectOf(AcDbObjectId id) {
  AcDbStub* s = id.stub();
  return s && s->object && !isDead(s->object) ? s->object : nullptr;
}

// Lends a text that o owns to a module (registered once per object), and forgets
// o's lent texts before they go.
inline void lendText(const AcDbObject* o, const char* text, const char* what) {
  if (!text) return;
  hoststrict::lend(text, what);
  AcDbObjectState::flags(const_cast<AcDbObject*>(o)) |= kTextLent;
}
inline bool lentText(const AcDbObject* o) { return AcDbObjectState::has(o, kTextLent); }

// "AcDbLine 2A", or "new AcDbLine" for an object not in a database; for messages.
std::string describe(const AcDbObject* o);
std::string handleText(AcDbHandle h);
std::string handleText(const AcDbObject* o);  // "" when not in a database

}  // namespace hostdb
