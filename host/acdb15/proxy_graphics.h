// A proxy entity's graphics: the entities that explode makes, each kept as the
// items its class files (a tape) rather than as the entry it was read from, and
// made from those items directly. Stand-in only.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "acarray.h"
#include "acdb15/drawing_filer.h"
#include "acdb15/text_buffer.h"
#include "dbid.h"
#include "json/json.h"
#include "json/node.h"

class AcDbDatabase;
class AcDbEntity;
class AcDbObject;

namespace hostdb {

// A proxy's graphics made on a parse thread ahead of the reader, apart from any
// database: the tape as the reading makes it, with the records its entities name
// as stand-ins that the reader looks up in the drawing.
struct PremadeGraphics {
  uint64_t place = 0;  // the "graphics" list's place in the file: which list
  TextBuffer tape;
  uint32_t count = 0;
  std::vector<DetachedName> names;
  std::vector<uint32_t> idPlaces;  // where the bytes of each stand-in id are on the tape
  void clear() {
    tape.clear();
    count = 0;
    names.clear();
    idPlaces.clear();
  }
};

class ProxyGraphics {
 public:
  ProxyGraphics();
  ~ProxyGraphics();
  ProxyGraphics(ProxyGraphics&&) noexcept;
  ProxyGraphics& operator=(ProxyGraphics&&) noexcept;

  // Reads a proxy's "graphics" list: each entity is made once, so that a damaged
  // one is refused with the file rather than at explode, then kept. False with
  // the filer's error. owner: the proxy, whose later names the reader resolves.
  bool read(DrawingFiler* df, const hjson::Node& list, const AcDbObject* owner);
  // Makes a "graphics" list into *out on any thread, touching no database and no
  // state of the host, when each entity is of a class whose reading touches
  // nothing but the entity (the host's lines, circles and arcs, without extended
  // data) and no fault is given; false otherwise, and for a damaged list: the
  // reader then reads the list itself, and refuses it as read() does.
  static bool premake(const hjson::Node& list, PremadeGraphics* out);
  // Names of records that the file defines after the proxy, looked up once the
  // whole file is read.
  void resolveNames(AcDbDatabase* db);
  // New entities, in no database, appended to out; false with nothing made when
  // one of them cannot be.
  bool make(AcDbDatabase* db, AcDbVoidPtrArray* out) const;
  // The "graphics" list as saved: each entity with the fields its entry had, in
  // their order. False with the reason.
  bool savedEntries(AcDbDatabase* db, hjson::Value* out, std::string* error) const;
  // The same list filed as the "graphics" member of the entry df is writing:
  // as text, entry by entry, when df writes text.
  bool file(DrawingFiler* df, std::string* error) const;
  size_t size() const { return mCount; }

 private:
  struct Name {
    uint32_t entity;
    Field kind;
    AcDbObjectId id;  // null until found
    std::string name;
  };
  // Each entity as saved, in order: made from its tape (with the keys its entry
  // had, null for the canonical form) or kept as read. A visitor's false stops
  // the walk; the entity made is destroyed after the visit.
  typedef std::function<bool(AcDbEntity* made, const hjson::Value* kept,
                             const std::vector<std::string>* keys, std::string* error)>
      SavedVisitor;
  bool eachSaved(AcDbDatabase* db, const SavedVisitor& visit, std::string* error) const;
  // Takes graphics made ahead, once each record they name is found; false, with
  // nothing taken, when one is not (a record later in the file).
  bool adopt(AcDbDatabase* db, const PremadeGraphics& pre);
  // One entity made from its part of the tape (at *at, moved past it); null on
  // failure.
  AcDbEntity* makeAt(AcDbDatabase* db, const char** at, uint32_t index) const;

  // What few graphics have: names found at the end of the read, entries kept as
  // read (a proxy among the graphics).
  struct Rare {
    std::vector<Name> names;
    std::vector<hjson::Value> kept;
  };
  const std::vector<Name>* names() const { return mRare ? &mRare->names : nullptr; }
  Rare& rare();

  // Entity after entity: a form byte, then for a tape the type, the fields of
  // the entry (as key numbers), the items' length and the items; for an entry
  // kept as read its number in the kept entries. Held at its size: a proxy holds
  // little more than its graphics' items.
  std::unique_ptr<char[]> mTape;
  uint32_t mSize = 0;
  uint32_t mCount = 0;
  std::unique_ptr<Rare> mRare;  // null when neither
};

}  // namespace hostdb
