// Reading the drawing file in one pass over its text, with RapidJSON's
// event parser: the tables, the blocks with their entities, the named objects and
// the settings go into the database as they come. Only one entry at a time (a
// layer, an entity, a named object) is held as values, for its class's
// dwgInFields; a block's entities and the named objects' entries are taken one
// by one. Names of layers, linetypes and blocks that an entry uses before the file
// defines them are resolved at the end, each with its place for a refusal.

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_set>
#include <vector>

#include "acdb15/database_data.h"
#include "acdb15/dictionary_entries.h"
#include "acdb15/drawing_filer.h"
#include "acdb15/entity_types.h"
#include "acdb15/object_state.h"
#include "acdb15/object_tracking.h"
#include "acdb15/proxy_data.h"
#include "acdb15/symbol_tables.h"
#include "acdb15/xrecord.h"
#include "acrx15/fault.h"
#include "acutads.h"
#include "json/node.h"
#include "dbents.h"
#include "drawingfile/drawing_file.h"
#include "drawingfile/rapidjson_headers.h"
#include "drawingfile/text_place.h"
#include "rxregsvc.h"

namespace hostdb {
namespace {

using drawingfile::TextPlaces;

// Deeper nesting than any drawing needs is refused, so that a damaged file cannot
// make the values of one entry arbitrarily deep.
constexpr int kMaxDepth = 1000;

// The parts of the file, in the order in which objects without a handle in the
// file get theirs (the tables themselves are part 0).
enum Part {
  kLayersPart = 1,
  kDefaultLayersPart,
  kLinetypesPart,
  kDefaultLinetypesPart,
  kBlocksPart,
  kDefaultBlocksPart,
  kEntitiesPart,
  kNamedObjectsPart,
  kDefaultNamedObjectsPart,
};

class Reader : public FileReadHooks {
 public:
  Reader(AcDbDatabase* db, const std::string& name, TextPlaces places, const ReadOptions& options)
      : mDb(db), mName(name), mPlaces(std::move(places)), mOptions(options) {}

  // The entries, as the event parser completes them.
  bool tilemode(const hjson::Node& v);
  bool sysVars(const hjson::Node& vars);
  bool tableEntry(const hjson::Node& entry, bool layers);
  void tableDone(bool layers);
  // A block: made when its "entities" begin (name and handle known) or at its end.
  AcDbBlockTableRecord* makeBlock(const hjson::Node& entry);
  bool blockDone(AcDbBlockTableRecord* block, const hjson::Node& entry);
  void blocksDone();
  bool entity(AcDbBlockTableRecord* block, const hjson::Node& entry);
  AcDbDictionary* makeNamedObjects(const hjson::Node& entry);
  bool namedEntry(AcDbDictionary* named, const std::string& key, const hjson::Node& entry);
  bool namedObjectsDone(AcDbDictionary* named, const hjson::Node& entry);
  bool assembly(const hjson::Node& v);
  bool finish();

  // Refusals: the first is kept.
  bool fail(const hjson::Node* where, const std::string& what) {
    return failAt(where && where->hasPlace() ? where->place() + 1 : 0, what);
  }
  // offset + 1 of where a value's scan began; 0 for no place.
  bool failAt(uint64_t placePlusOne, const std::string& what) {
    if (mError.empty()) {
      mError = mName + ": ";
      if (placePlusOne) mError += placeOf(placePlusOne - 1) + ": ";
      mError += what;
    }
    return false;
  }
  // At the byte at offset itself (the parser's refusals).
  bool failAtByte(uint64_t offset, const std::string& what) {
    if (mError.empty()) mError = mName + ": " + mPlaces.lineColumn(offset) + ": " + what;
    return false;
  }
  bool failWith(const std::string& message) {
    if (mError.empty()) mError = mName + ": " + message;
    return false;
  }
  bool failed() const { return !mError.empty(); }
  const std::string& error() const { return mError; }
  // A field of the file that nobody reads: a warning, or with strictFields a refusal.
  bool unknownField(uint64_t keyPlace, const std::string& key);
  // The members of an entry that its reading did not use, and of its graphics.
  bool checkUsed(const hjson::Node& entry);

  std::string placeOf(uint64_t offset) override {
    return mPlaces.lineColumn(mPlaces.valueStart(offset));
  }
  bool deferName(const AcDbObject* subject, Field kind, const std::string& name,
                 uint64_t offset) override {
    AcDbObjectId id = subject && stubOf(subject) ? subject->objectId() : AcDbObjectId::kNull;
    mDeferred.push_back({id, kind, name, offset});
    return true;
  }
  void resolveGraphicsLater(const AcDbObject* proxy) override {
    mLaterGraphics.push_back(proxy->objectId());
  }
  TextPlaces& places() { return mPlaces; }

 private:
  struct Deferred {
    AcDbObjectId subject;  // null: a check only (graphics, edges)
    Field kind;
    std::string name;
    uint64_t offset;
  };

  bool optionalHandle(const hjson::Node& entry, uint64_t* handle);
  template <class Record>
  Record* makeRecord(const hjson::Node& entry, AcDbObjectId tableId, const char* kind);
  bool handleInUse(const hjson::Node& entry, uint64_t handle) {
    const hjson::Node* h = entry.find("handle");
    return fail(h ? h : &entry, "handle " + handleText(AcDbHandle(handle)) + " is used twice");
  }
  bool fileIn(AcDbObject* o, const hjson::Node& entry);
  bool readExtensionDictionary(AcDbObject* o, const hjson::Node& entry);
  AcDbDictionary* enterDictionary(const hjson::Node& entry, AcDbObjectId owner, const char* key,
                                  const char* subject);
  bool readDictionaryContents(AcDbDictionary* dict, const hjson::Node& entry);
  bool readObject(const hjson::Node& entry, AcDbObjectId owner, AcDbObjectId* id);
  bool readEntries(AcDbDictionary* dict, const hjson::Node& entry);
  bool resolveDeferred();

  AcDbDatabase* mDb;
  std::string mName;
  TextPlaces mPlaces;
  ReadOptions mOptions;
  std::string mError;
  std::vector<Deferred> mDeferred;
  std::vector<AcDbObjectId> mLaterGraphics;  // proxies whose graphics name later records
  bool mLayersDone = false, mLinetypesDone = false, mBlocksDone = false;
};

bool Reader::unknownField(uint64_t place, const std::string& key) {
  std::string what = placeOf(place) + ": unknown field " + quotedText(key);
  if (mOptions.strictFields) return failWith(what);
  if (mOptions.warn) mOptions.warn(mName + ": " + what);
  return true;
}

bool Reader::checkUsed(const hjson::Node& entry) {
  if (!entry.isObject()) return true;
  for (const hjson::Node& member : entry.members()) {
    if (!member.used() && !unknownField(member.place(), std::string(member.key()))) return false;
  }
  if (const hjson::Node* graphics = entry.find("graphics"))
    for (const hjson::Node& item : graphics->items())
      if (item.isObject() && !checkUsed(item)) return false;
  return true;
}

bool Reader::optionalHandle(const hjson::Node& entry, uint64_t* handle) {
  *handle = 0;
  const hjson::Node* h = entry.find("handle");
  if (!h) return true;
  unsigned long long value;
  if (!h->isString() || !parseHandle(h->asString(), &value))
    return fail(h, "\"handle\" must be a hexadecimal handle string");
  *handle = value;
  return true;
}

bool Reader::fileIn(AcDbObject* o, const hjson::Node& entry) {
  // Opened for write as the host does for reading; a lock on the layer does not
  // apply to the host itself.
  AcDbObjectState::set(o, kOpenForWrite, true);
  DrawingFiler filer(mDb, &entry, o);
  Acad::ErrorStatus es = o->dwgInFields(&filer);
  AcDbObjectState::set(o, kOpenForWrite, false);
  if (!filer.error().empty()) return failWith(filer.error());
  if (es != Acad::eOk)
    return fail(&entry, std::string(o->isA()->name()) + " " + handleText(o) +
                            " could not be read: " + acadErrorStatusText(es));
  return true;
}

AcDbDictionary* Reader::enterDictionary(const hjson::Node& entry, AcDbObjectId owner,
                                        const char* key, const char* subject) {
  if (!entry.isObject())
    return fail(&entry, std::string("\"") + key + "\" must be a dictionary object"), nullptr;
  const hjson::Node* type = entry.find("type");
  if (type && (!type->isString() || type->asString() != "dictionary"))
    return fail(type, std::string(subject) + " must be of type \"dictionary\""), nullptr;
  uint64_t handle;
  if (!optionalHandle(entry, &handle)) return nullptr;
  AcDbDictionary* dict = new AcDbDictionary;
  if (enterDatabase(mDb, dict, owner, handle) != Acad::eOk) {
    destroyNow(dict);
    handleInUse(entry, handle);
    return nullptr;
  }
  return dict;
}

bool Reader::readDictionaryContents(AcDbDictionary* dict, const hjson::Node& entry) {
  return fileIn(dict, entry) && readEntries(dict, entry) && readExtensionDictionary(dict, entry);
}

bool Reader::readExtensionDictionary(AcDbObject* o, const hjson::Node& entry) {
  const hjson::Node* ext = entry.find("extensionDictionary");
  if (!ext) return true;
  AcDbDictionary* dict =
      enterDictionary(*ext, o->objectId(), "extensionDictionary", "an extension dictionary");
  if (!dict) return false;
  AcDbObjectState::ensureExtra(o).extensionDictionary = dict->objectId();
  return readDictionaryContents(dict, *ext) && checkUsed(*ext);
}

bool Reader::tilemode(const hjson::Node& v) {
  AcDbDatabaseData* d = mDb->data();
  if (v.isBool()) d->tilemode = v.asBool();
  else if (v.isNumber() && (v.asNumber() == 0 || v.asNumber() == 1)) d->tilemode = v.asNumber() != 0;
  else return fail(&v, "\"tilemode\" must be 0 or 1");
  return true;
}

bool Reader::sysVars(const hjson::Node& vars) {
  if (!vars.isObject()) return fail(&vars, "\"sysvars\" must be an object");
  for (const hjson::Node& v : vars.members()) {
    SysVar value;
    if (v.isString()) {
      value.isString = true;
      value.text = v.asString();
    } else if (v.isNumber() && v.asNumber() == std::floor(v.asNumber()) &&
               v.asNumber() >= -32768 && v.asNumber() <= 32767) {
      value.value = static_cast<int>(v.asNumber());
    } else {
      return fail(&v, "system variable " + quotedText(v.key()) +
                          " must be a 16-bit integer or a string");
    }
    setSysVar(mDb, std::string(v.key()), value);
  }
  return true;
}

// A table record's entry checked, made and put into its table; null on failure.
template <class Record>
Record* Reader::makeRecord(const hjson::Node& entry, AcDbObjectId tableId, const char* kind) {
  if (!entry.isObject()) return fail(&entry, std::string("a ") + kind + " must be an object"), nullptr;
  const hjson::Node* name = entry.find("name");
  if (!name || !name->isString() || name->asString().empty())
    return fail(name ? name : &entry, std::string("a ") + kind + " needs a \"name\" string"), nullptr;
  uint64_t handle;
  if (!optionalHandle(entry, &handle)) return nullptr;
  AcDbSymbolTable* table = AcDbSymbolTable::cast(objectOf(tableId));
  Record* record = new Record;
  record->setName(name->text());
  Acad::ErrorStatus es = insertRecord(table, record, handle, kAtEnd, nullptr);
  if (es != Acad::eOk) {
    destroyNow(record);
    if (es == Acad::eHandleInUse) return handleInUse(entry, handle), nullptr;
    return fail(name, std::string(kind) + " " + quotedText(name->asString()) + " is defined twice"),
           nullptr;
  }
  return record;
}

bool Reader::tableEntry(const hjson::Node& entry, bool layers) {
  AcDbDatabaseData* d = mDb->data();
  d->loadPart = layers ? kLayersPart : kLinetypesPart;
  AcDbSymbolTableRecord* record =
      layers ? static_cast<AcDbSymbolTableRecord*>(
                   makeRecord<AcDbLayerTableRecord>(entry, d->layerTable, "layer"))
             : makeRecord<AcDbLinetypeTableRecord>(entry, d->linetypeTable, "linetype");
  return record && fileIn(record, entry) && readExtensionDictionary(record, entry) &&
         checkUsed(entry);
}

void Reader::tableDone(bool layers) {
  if (layers) {
    if (mLayersDone) return;
    mLayersDone = true;
    mDb->data()->loadPart = kDefaultLayersPart;
    ensureDefaultLayers(mDb);
  } else {
    if (mLinetypesDone) return;
    mLinetypesDone = true;
    mDb->data()->loadPart = kDefaultLinetypesPart;
    ensureDefaultLinetypes(mDb);
  }
}

AcDbBlockTableRecord* Reader::makeBlock(const hjson::Node& entry) {
  mDb->data()->loadPart = kBlocksPart;
  return makeRecord<AcDbBlockTableRecord>(entry, mDb->data()->blockTable, "block");
}

bool Reader::blockDone(AcDbBlockTableRecord* block, const hjson::Node& entry) {
  mDb->data()->loadPart = kBlocksPart;
  return fileIn(block, entry) && readExtensionDictionary(block, entry) && checkUsed(entry);
}

void Reader::blocksDone() {
  if (mBlocksDone) return;
  mBlocksDone = true;
  mDb->data()->loadPart = kDefaultBlocksPart;
  ensureDefaultBlocks(mDb);
}

bool Reader::entity(AcDbBlockTableRecord* block, const hjson::Node& entry) {
  mDb->data()->loadPart = kEntitiesPart;
  if (!entry.isObject()) return fail(&entry, "an entity must be an object");
  const hjson::Node* type = entry.find("type");
  if (!type || !type->isString()) return fail(type ? type : &entry, "an entity needs a \"type\" string");
  EntityMaker make = entityMaker(type->asString());
  if (!make) return fail(type, "unknown entity type " + quotedText(type->asString()));
  uint64_t handle;
  if (!optionalHandle(entry, &handle)) return false;
  AcDbEntity* e = make();
  if (insertEntity(block, e, handle, nullptr) != Acad::eOk) {
    destroyNow(e);
    return handleInUse(entry, handle);
  }
  // Layer "0" and linetype "ByLayer" may come later in the file than this entity.
  if (AcDbObjectState::layer(e).isNull()) deferName(e, Field::kLayer, "0", 0);
  if (AcDbObjectState::linetype(e).isNull()) deferName(e, Field::kLinetype, "ByLayer", 0);
  return fileIn(e, entry) && readExtensionDictionary(e, entry) && checkUsed(entry);
}

// A module's class found by name, made through its pseudo-constructor; null with
// *hostClass set when the name is a class of the host's own, null alone when no
// loaded module registers it.
AcDbObject* makeModuleObject(const char* className, bool* hostClass) {
  *hostClass = false;
  AcRxDictionary* classes = AcRxDictionary::cast(acrxSysRegistry()->at("ClassDictionary"));
  AcRxObject* entry = classes ? classes->at(className) : nullptr;
  AcRxClass* cls = entry && entry->isKindOf(AcRxClass::desc()) ? static_cast<AcRxClass*>(entry)
                                                                : nullptr;
  if (!cls) return nullptr;
  if (isHostClass(cls)) {
    *hostClass = true;
    return nullptr;
  }
  AcRxObject* made = cls->create();
  if (!made) return nullptr;
  AcDbObject* o = AcDbObject::cast(made);
  if (!o || AcDbEntity::cast(o)) {
    if (o) destroyNow(o);
    else delete made;
    return nullptr;
  }
  return o;
}

bool Reader::readObject(const hjson::Node& entry, AcDbObjectId owner, AcDbObjectId* id) {
  if (!entry.isObject()) return fail(&entry, "an object must be a JSON object");
  const hjson::Node* type = entry.find("type");
  if (!type || !type->isString()) return fail(type ? type : &entry, "an object needs a \"type\" string");
  std::string_view t = type->asString();
  uint64_t handle;
  if (t == "object") {
    const hjson::Node* cls = entry.find("class");
    if (!cls || !cls->isString() || cls->asString().empty())
      return fail(cls ? cls : &entry, "an \"object\" needs a \"class\" string");
  } else if (t != "dictionary" && t != "proxyObject" && t != "xrecord") {
    return fail(type, "unknown object type " + quotedText(t));
  }
  if (!optionalHandle(entry, &handle)) return false;
  AcDbObject* o = nullptr;
  if (t == "dictionary") {
    o = new AcDbDictionary;
  } else if (t == "proxyObject") {
    o = AcDbObjectState::newProxyObject();
  } else if (t == "xrecord") {
    o = new AcDbXrecord;
  } else {
    const hjson::Node* cls = entry.find("class");
    entry.find("application");  // the class's own, written from it
    bool hostClass = false;
    o = makeModuleObject(cls->text(), &hostClass);
    if (hostClass)
      return fail(cls, "class " + quotedText(cls->asString()) +
                           " is the host's own; an \"object\" is of a module's class");
    if (!o) o = AcDbObjectState::newProxyObject();  // reads its class and application
  }
  if (enterDatabase(mDb, o, owner, handle) != Acad::eOk) {
    destroyNow(o);
    return handleInUse(entry, handle);
  }
  *id = o->objectId();
  if (!fileIn(o, entry)) return false;
  if (AcDbDictionary* dict = AcDbDictionary::cast(o))
    if (!readEntries(dict, entry)) return false;
  return readExtensionDictionary(o, entry) && checkUsed(entry);
}

bool Reader::readEntries(AcDbDictionary* dict, const hjson::Node& entry) {
  const hjson::Node* entries = entry.find("entries");
  if (!entries) return true;
  if (!entries->isObject()) return fail(entries, "\"entries\" must be an object of named entries");
  for (const hjson::Node& member : entries->members()) {
    member.markUsed();
    AcDbObjectId id;
    if (!readObject(member, dict->objectId(), &id)) return false;
    insertEntry(dict, std::string(member.key()), id);
  }
  return true;
}

AcDbDictionary* Reader::makeNamedObjects(const hjson::Node& entry) {
  mDb->data()->loadPart = kNamedObjectsPart;
  AcDbDictionary* dict =
      enterDictionary(entry, AcDbObjectId::kNull, "namedObjects", "\"namedObjects\"");
  if (dict) mDb->data()->namedObjects = dict->objectId();
  return dict;
}

bool Reader::namedEntry(AcDbDictionary* named, const std::string& key, const hjson::Node& entry) {
  mDb->data()->loadPart = kNamedObjectsPart;
  AcDbObjectId id;
  if (!readObject(entry, named->objectId(), &id)) return false;
  insertEntry(named, key, id);
  return true;
}

bool Reader::namedObjectsDone(AcDbDictionary* named, const hjson::Node& entry) {
  mDb->data()->loadPart = kNamedObjectsPart;
  const hjson::Node* type = entry.find("type");
  if (type && (!type->isString() || type->asString() != "dictionary"))
    return fail(type, "\"namedObjects\" must be of type \"dictionary\"");
  return fileIn(named, entry) && readEntries(named, entry) &&
         readExtensionDictionary(named, entry) && checkUsed(entry);
}

bool Reader::assembly(const hjson::Node& v) {
  // Kept as read: the assembly module checks what it reads, component by
  // component, so that one damaged component fails alone.
  if (!v.isObject()) return fail(&v, "\"assembly\" must be an object");
  AcDbDatabaseData* d = mDb->data();
  d->hasAssembly = true;
  d->assembly = v.toValue();
  return true;
}

bool Reader::resolveDeferred() {
  AcDbDatabaseData* d = mDb->data();
  hostfault::HoldOff hold;  // the host's own reading, not a module's call
  for (const Deferred& n : mDeferred) {
    AcDbObjectId table = n.kind == Field::kLayer      ? d->layerTable
                         : n.kind == Field::kLinetype ? d->linetypeTable
                                                      : d->blockTable;
    AcDbObjectId found = findRecord(table, n.name.c_str(), true);
    if (found.isNull()) {
      if (n.offset == 0 && n.subject.isNull()) continue;
      return failAt(n.offset + 1, recordKindName(n.kind) + " " + quotedText(n.name) +
                                      " does not exist");
    }
    AcDbEntity* e = AcDbEntity::cast(objectOf(n.subject));
    if (!e) continue;
    // A default only where the file named none.
    if (n.offset == 0 && n.kind == Field::kLayer && !AcDbObjectState::layer(e).isNull()) continue;
    if (n.offset == 0 && n.kind == Field::kLinetype && !AcDbObjectState::linetype(e).isNull())
      continue;
    setNamedRecord(e, n.kind, found);
  }
  mDeferred.clear();
  for (AcDbObjectId id : mLaterGraphics)
    if (AcDbProxyEntity* p = AcDbProxyEntity::cast(objectOf(id)))
      AcDbObjectState::proxyData(p).graphics.resolveNames(mDb);
  mLaterGraphics.clear();
  return true;
}

bool Reader::finish() {
  tableDone(true);
  tableDone(false);
  blocksDone();
  if (!resolveDeferred()) return false;
  mDb->data()->loadPart = kDefaultNamedObjectsPart;
  ensureNamedObjects(mDb);
  ensureSysVarDefaults(mDb);
  if (!finishLoading(mDb)) return failWith("no free handle is left for the drawing's objects");
  return true;
}

// The event parser's handler: it follows where it is in the drawing with a stack
// of frames, hands each entry to the reader as values when the entry is
// complete, and takes the lists that may be long (a block's entities, the named
// objects' entries) one entry at a time.
class Events {
 public:
  Events(Reader* reader, size_t (*tell)(void*), void* stream)
      : mReader(reader), mTell(tell), mStream(stream) {}

  bool Null() { return scalar({hjson::Value::kNull}); }
  bool Bool(bool b) { return scalar({hjson::Value::kBool, b}); }
  // The parser gives a negative integer as Int: Int(0) is "-0".
  bool Int(int i) { return number(i == 0 ? -0.0 : i); }
  bool Uint(unsigned u) { return number(u); }
  bool Int64(int64_t i) { return number(i == 0 ? -0.0 : static_cast<double>(i)); }
  bool Uint64(uint64_t u) { return number(static_cast<double>(u)); }
  bool Double(double d) {
    if (!std::isfinite(d)) return mReader->failAt(mLast + 1, "a number out of range");
    return number(d);
  }
  // Numbers come as their text (RapidJSON 1.1's full-precision conversion reads
  // outside its rules for some texts, such as 0e308), converted here exactly.
  bool RawNumber(const char* s, rapidjson::SizeType n, bool) {
    double d = 0;
    if (quickNumber(s, n, &d)) return Double(d);
    std::from_chars_result r = std::from_chars(s, s + n, d);
    if (r.ec == std::errc::result_out_of_range) {
      if (aboveOne(s, n)) return mReader->failAt(mLast + 1, "a number out of range");
      d = s[0] == '-' ? -0.0 : 0.0;  // too small to tell from zero
    } else if (r.ec != std::errc() || r.ptr != s + n) {
      return mReader->failAt(mLast + 1, "a number out of range");
    }
    return Double(d);
  }
  bool String(const char* s, rapidjson::SizeType n, bool) {
    if (hasSurrogate(s, n)) return unpairedSurrogate();
    Scalar v{hjson::Value::kString};
    v.text = s;
    v.length = n;
    return scalar(v);
  }
  bool Key(const char* s, rapidjson::SizeType n, bool);
  bool StartObject() { return start(true); }
  bool EndObject(rapidjson::SizeType) { return end(); }
  bool StartArray() { return start(false); }
  bool EndArray(rapidjson::SizeType) { return end(); }

  bool done() const { return mDone; }

 private:
  enum Kind {
    kRoot,          // the drawing
    kTable,         // "layers" or "linetypes"
    kBlocks,        // "blocks"
    kBlock,         // one block
    kEntities,      // a block's "entities"
    kNamed,         // "namedObjects"
    kNamedEntries,  // its "entries"
  };
  // What a captured value is, for the reader when it is complete.
  enum Slot {
    kNone,
    kDrawingRoot,
    kTilemode,
    kSysVars,
    kAssembly,
    kLayerEntry,
    kLinetypeEntry,
    kBlockMember,
    kEntity,
    kNamedMember,
    kNamedEntry,
    kWrongType,   // a container where a list or object was needed: its message below
  };
  struct Frame {
    Kind kind;
    bool layers = false;                       // kTable
    std::string key;                           // the key of the member being read
    std::unordered_set<std::string> keys;      // streamed objects: the keys seen
    // kBlock, kNamed: the other members, an object kept open while they come.
    hjson::NodeTree members;
    AcDbBlockTableRecord* block = nullptr;     // kBlock: once made
    AcDbDictionary* named = nullptr;           // kNamed: once made
    // kBlock: the entities before the block's name, one list read as they come.
    hjson::NodeTree waiting;
  };
  struct Scalar {
    uint8_t type;
    bool flag = false;
    double value = 0;
    const char* text = nullptr;
    size_t length = 0;
  };

  uint64_t tell() const { return mTell(mStream); }
  // Most numbers of a drawing: no exponent, at most 15 significant digits and 22
  // after the point. The digits as an integer are exact in a double, and so is the
  // power of ten; one division, rounded as IEEE rounds, is then the correctly
  // rounded value of the text. False for any other text (the general conversion).
  static bool quickNumber(const char* s, size_t n, double* out) {
    static const double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                     1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    // The digits without their leading zeros have at most 15 digits exactly when
    // their value is below 10^15.
    constexpr uint64_t kSixteenDigits = 1000000000000000;
    const char* p = s;
    const char* end = s + n;
    bool negative = p < end && *p == '-';
    if (negative) ++p;
    uint64_t digits = 0;
    for (; p < end && static_cast<unsigned char>(*p - '0') < 10; ++p) {
      digits = digits * 10 + static_cast<uint64_t>(*p - '0');
      if (digits >= kSixteenDigits) return false;
    }
    size_t scale = 0;
    if (p < end && *p == '.') {
      const char* fraction = ++p;
      for (; p < end && static_cast<unsigned char>(*p - '0') < 10; ++p) {
        digits = digits * 10 + static_cast<uint64_t>(*p - '0');
        if (digits >= kSixteenDigits) return false;
      }
      scale = static_cast<size_t>(p - fraction);
      if (scale > 22) return false;
    }
    if (p != end) return false;  // an exponent
    double d = static_cast<double>(digits) / kPowers[scale];
    *out = negative ? -d : d;
    return true;
  }
  // Whether a number's text (JSON's syntax) is at least 1 in magnitude.
  static bool aboveOne(const char* s, size_t n) {
    const char* p = s;
    const char* end = s + n;
    if (p < end && *p == '-') ++p;
    long order = 0;  // the power of ten of the first digit that is not 0
    bool found = false;
    long digits = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p, ++digits)
      if (!found && *p != '0') found = true, order = 0;
      else if (found) ++order;
    if (p < end && *p == '.') {
      ++p;
      for (long i = 1; p < end && *p >= '0' && *p <= '9'; ++p, ++i)
        if (!found && *p != '0') found = true, order = -i;
    }
    if (!found) return false;
    long exponent = 0;
    if (p < end && (*p == 'e' || *p == 'E')) {
      ++p;
      bool negative = p < end && *p == '-';
      if (p < end && (*p == '+' || *p == '-')) ++p;
      for (; p < end && *p >= '0' && *p <= '9'; ++p)
        if (exponent < 1000000) exponent = exponent * 10 + (*p - '0');
      if (negative) exponent = -exponent;
    }
    (void)digits;
    return order + exponent >= 0;
  }
  // The parser checks the bytes of the text and pairs a high surrogate escape
  // with a low one, but writes a lone low surrogate escape (\uDC00) as the three
  // bytes of a code point that UTF-8 does not have: those are refused here.
  static bool hasSurrogate(const char* s, size_t n) {
    for (const char* p = s; (p = static_cast<const char*>(std::memchr(p, '\xED', s + n - p)));) {
      ++p;
      if (p < s + n && static_cast<unsigned char>(*p) >= 0xA0) return true;
    }
    return false;
  }
  bool unpairedSurrogate() {
    return mReader->failAt(mLast + 1, "a \\u escape of an unpaired surrogate");
  }
  bool tooDeep() {
    return mReader->failAt(tell() + 1, "nesting deeper than " + std::to_string(kMaxDepth) + " levels");
  }
  bool number(double d) {
    Scalar v{hjson::Value::kNumber};
    v.value = d;
    return scalar(v);
  }
  static void put(hjson::NodeTree* into, const Scalar& v, uint64_t place) {
    switch (v.type) {
      case hjson::Value::kNull: into->null(place); break;
      case hjson::Value::kBool: into->boolean(v.flag, place); break;
      case hjson::Value::kNumber: into->number(v.value, place); break;
      default: into->string(v.text, v.length, place); break;
    }
  }
  // A value that is neither a streamed container nor in a captured one: where it
  // goes, or a refusal. False with the refusal made.
  bool beginCapture(Slot slot, uint64_t place);
  bool scalar(const Scalar& v);
  bool start(bool object);
  bool end();
  // The slot of a value that begins here, and whether it is a container to stream.
  void beginValue(bool isContainer, bool object, bool* stream, Slot* slot, std::string* wrong);
  bool complete(Slot slot);
  bool checkKey(Frame& f, const std::string& key, uint64_t place);

  Reader* mReader;
  size_t (*mTell)(void*);
  void* mStream;
  uint64_t mLast = 0;  // where the scan of the next value begins: the end of the last event
  std::vector<Frame> mFrames;
  // The entry being read, reused from entry to entry.
  hjson::NodeTree mEntry;
  // Where the value being captured goes (mEntry or a frame's members) and how
  // many of its containers are open; null when none is.
  hjson::NodeTree* mCapture = nullptr;
  int mCaptureDepth = 0;
  Slot mSlot = kNone;
  int mSkipDepth = 0;
  int mDepth = 0;
  bool mDone = false;
};

bool Events::checkKey(Frame& f, const std::string& key, uint64_t place) {
  if (!f.keys.insert(key).second)
    return mReader->failAt(place + 1, "duplicate key " + quotedText(key));
  return true;
}

bool Events::Key(const char* s, rapidjson::SizeType n, bool) {
  if (hasSurrogate(s, n)) return unpairedSurrogate();
  uint64_t place = mLast;
  mLast = tell();
  if (mSkipDepth > 0) return true;
  if (mCapture) {
    if (!mCapture->key(s, n))
      return mReader->failAt(place + 1, "duplicate key " + quotedText(std::string_view(s, n)));
    return true;
  }
  Frame& f = mFrames.back();
  if (f.kind != kNamedEntries && f.kind != kRoot && f.kind != kBlock && f.kind != kNamed)
    return true;
  std::string key(s, n);
  if (!checkKey(f, key, place)) return false;
  f.key = std::move(key);
  return true;
}

void Events::beginValue(bool isContainer, bool object, bool* stream, Slot* slot,
                        std::string* wrong) {
  *stream = false;
  *slot = kNone;
  if (mFrames.empty()) {
    *stream = isContainer && object;
    *slot = kDrawingRoot;
    return;
  }
  Frame& f = mFrames.back();
  switch (f.kind) {
    case kRoot: {
      const std::string& k = f.key;
      if (k == "tilemode") *slot = kTilemode;
      else if (k == "sysvars") *slot = kSysVars;
      else if (k == "assembly") *slot = kAssembly;
      else if (k == "layers" || k == "linetypes" || k == "blocks") {
        *stream = isContainer && !object;
        if (!*stream) *slot = kWrongType, *wrong = "\"" + k + "\" must be a list";
      } else if (k == "namedObjects") {
        *stream = isContainer && object;
        if (!*stream) *slot = kWrongType, *wrong = "\"namedObjects\" must be a dictionary object";
      } else {
        *slot = kNone;  // an unknown field: skipped with a warning
      }
      return;
    }
    case kTable: *slot = f.layers ? kLayerEntry : kLinetypeEntry; return;
    case kBlocks:
      *stream = isContainer && object;
      if (!*stream) *slot = kWrongType, *wrong = "a block must be an object";
      return;
    case kBlock:
      if (f.key == "entities") {
        *stream = isContainer && !object;
        if (!*stream) *slot = kWrongType, *wrong = "\"entities\" must be a list";
      } else {
        *slot = kBlockMember;
      }
      return;
    case kEntities: *slot = kEntity; return;
    case kNamed:
      if (f.key == "entries") {
        *stream = isContainer && object;
        if (!*stream) *slot = kWrongType, *wrong = "\"entries\" must be an object of named entries";
      } else {
        *slot = kNamedMember;
      }
      return;
    case kNamedEntries: *slot = kNamedEntry; return;
    default: return;
  }
}

bool Events::beginCapture(Slot slot, uint64_t place) {
  mSlot = slot;
  if (slot == kEntity) {
    Frame& block = mFrames[mFrames.size() - 2];
    if (!block.block) {
      // The name comes later: the entity waits in the block's list.
      if (!block.waiting.building()) block.waiting.open(false, place);
      mCapture = &block.waiting;
      return true;
    }
  }
  if (slot != kBlockMember && slot != kNamedMember) {
    mCapture = &mEntry;
    return true;
  }
  // A member after the streamed list that identifies its owner comes too late.
  Frame& f = mFrames.back();
  if (f.key == "handle" && (f.block || f.named))
    return mReader->failAt(place + 1, "\"handle\" must come before " +
                                          std::string(f.block ? "\"entities\"" : "\"entries\""));
  f.members.key(f.key.data(), f.key.size());  // its frame has refused a duplicate
  mCapture = &f.members;
  return true;
}

bool Events::scalar(const Scalar& v) {
  uint64_t place = mLast;
  mLast = tell();
  if (mSkipDepth > 0) return true;
  if (mCapture) {
    put(mCapture, v, place);
    return true;
  }
  bool stream;
  Slot slot;
  std::string wrong;
  beginValue(false, false, &stream, &slot, &wrong);
  if (slot == kWrongType) return mReader->failAt(place + 1, wrong);
  if (slot == kNone && !mFrames.empty()) return mReader->unknownField(place, mFrames.back().key);
  if (slot == kDrawingRoot) return mReader->failAt(place + 1, "a drawing must be a JSON object");
  if (!beginCapture(slot, place)) return false;
  put(mCapture, v, place);
  return complete(slot);
}

bool Events::start(bool object) {
  // The parser tells of a bracket before it takes it.
  uint64_t at = tell();
  mLast = at + 1;
  if (++mDepth > kMaxDepth) return tooDeep();
  if (mSkipDepth > 0) {
    ++mSkipDepth;
    return true;
  }
  if (mCapture) {
    mCapture->open(object, at);
    ++mCaptureDepth;
    return true;
  }
  bool stream;
  Slot slot;
  std::string wrong;
  beginValue(true, object, &stream, &slot, &wrong);
  if (slot == kWrongType) return mReader->failAt(at + 1, wrong);
  if (slot == kDrawingRoot && !stream)
    return mReader->failAt(at + 1, "a drawing must be a JSON object");
  if (stream) {
    Frame f;
    if (mFrames.empty()) {
      f.kind = kRoot;
    } else {
      Frame& parent = mFrames.back();
      switch (parent.kind) {
        case kRoot:
          if (parent.key == "blocks") f.kind = kBlocks;
          else if (parent.key == "namedObjects") f.kind = kNamed;
          else f.kind = kTable, f.layers = parent.key == "layers";
          break;
        case kBlocks: f.kind = kBlock; break;
        case kBlock: {
          f.kind = kEntities;
          // The block is made when its entities begin, if its name came first.
          if (!parent.block && parent.members.root().find("name")) {
            parent.block = mReader->makeBlock(parent.members.root());
            if (!parent.block) return false;
          }
          break;
        }
        case kNamed:
          f.kind = kNamedEntries;
          parent.named = mReader->makeNamedObjects(parent.members.root());
          if (!parent.named) return false;
          break;
        default: return false;
      }
    }
    if (f.kind == kBlock || f.kind == kNamed) f.members.open(true, at);
    mFrames.push_back(std::move(f));
    return true;
  }
  if (slot == kNone && !mFrames.empty()) {
    if (!mReader->unknownField(at, mFrames.back().key)) return false;
    mSkipDepth = 1;
    return true;
  }
  if (!beginCapture(slot, at)) return false;
  mCapture->open(object, at);
  mCaptureDepth = 1;
  return true;
}

bool Events::end() {
  mLast = tell() + 1;
  --mDepth;
  if (mSkipDepth > 0) {
    --mSkipDepth;
    return true;
  }
  if (mCapture) {
    mCapture->close();
    if (--mCaptureDepth > 0) return true;
    return complete(mSlot);
  }
  Frame f = std::move(mFrames.back());
  mFrames.pop_back();
  if (f.members.building()) f.members.close();
  switch (f.kind) {
    case kRoot: mDone = true; return true;
    case kTable: mReader->tableDone(f.layers); return true;
    case kBlocks: mReader->blocksDone(); return true;
    case kBlock: {
      if (!f.block) {
        f.block = mReader->makeBlock(f.members.root());
        if (!f.block) return false;
      }
      if (f.waiting.building()) {
        f.waiting.close();
        for (const hjson::Node& e : f.waiting.root().items())
          if (!mReader->entity(f.block, e)) return false;
      }
      return mReader->blockDone(f.block, f.members.root());
    }
    case kEntities: return true;
    case kNamed: {
      if (!f.named) {
        f.named = mReader->makeNamedObjects(f.members.root());
        if (!f.named) return false;
      }
      return mReader->namedObjectsDone(f.named, f.members.root());
    }
    case kNamedEntries: return true;
    default: return true;
  }
}

bool Events::complete(Slot slot) {
  hjson::NodeTree* captured = mCapture;
  mCapture = nullptr;
  Frame* f = mFrames.empty() ? nullptr : &mFrames.back();
  if (slot == kBlockMember || slot == kNamedMember) {
    captured->settle();  // the frame's object, still open, covers the new member
    return true;
  }
  const hjson::Node& v = captured->root();
  switch (slot) {
    case kTilemode: return mReader->tilemode(v);
    case kSysVars: return mReader->sysVars(v);
    case kAssembly: return mReader->assembly(v);
    case kLayerEntry: return mReader->tableEntry(v, true);
    case kLinetypeEntry: return mReader->tableEntry(v, false);
    case kEntity: {
      Frame& block = mFrames[mFrames.size() - 2];
      if (captured == &block.waiting) {
        captured->settle();
        return true;
      }
      return mReader->entity(block.block, v);
    }
    case kNamedEntry: {
      Frame& named = mFrames[mFrames.size() - 2];
      return mReader->namedEntry(named.named, f->key, v);
    }
    default: return true;
  }
}

// Streams that tell the handler where the parser is.
template <class Stream>
size_t tellOf(void* stream) {
  return static_cast<Stream*>(stream)->Tell();
}

// The parser's refusal in words, at its place.
std::string parseErrorText(rapidjson::ParseErrorCode code, uint64_t offset, TextPlaces& places) {
  std::string found = places.byteAt(offset);
  switch (code) {
    case rapidjson::kParseErrorDocumentEmpty: return "a value expected, found the end of the text";
    case rapidjson::kParseErrorDocumentRootNotSingular: return "unexpected text after the document";
    case rapidjson::kParseErrorValueInvalid: return "a value expected, found " + found;
    case rapidjson::kParseErrorObjectMissName: return "a key in double quotes expected, found " + found;
    case rapidjson::kParseErrorObjectMissColon: return "':' expected, found " + found;
    case rapidjson::kParseErrorObjectMissCommaOrCurlyBracket: return "',' or '}' expected, found " + found;
    case rapidjson::kParseErrorArrayMissCommaOrSquareBracket: return "',' or ']' expected, found " + found;
    case rapidjson::kParseErrorStringUnicodeEscapeInvalidHex:
      return "four hexadecimal digits expected after \\u";
    case rapidjson::kParseErrorStringUnicodeSurrogateInvalid: return "a \\u escape of an unpaired surrogate";
    case rapidjson::kParseErrorStringEscapeInvalid:
      if (found.compare(0, 5, "byte ") == 0) return "control character " + found + " in a string";
      return "unknown escape after \\: " + places.byteAt(offset + 1);
    case rapidjson::kParseErrorStringMissQuotationMark: return "string not closed";
    case rapidjson::kParseErrorStringInvalidEncoding: return "text that is not UTF-8 (" + found + ")";
    case rapidjson::kParseErrorNumberTooBig: return "a number out of range";
    case rapidjson::kParseErrorNumberMissFraction: return "a digit expected after the decimal point";
    case rapidjson::kParseErrorNumberMissExponent: return "a digit expected in the exponent";
    default: return "not a JSON text (" + found + ")";
  }
}

constexpr unsigned kParseFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseFullPrecisionFlag |
                                 rapidjson::kParseValidateEncodingFlag |
                                 rapidjson::kParseNumbersAsStringsFlag;

// size: the length of the text, so that a zero byte (where the parser sees the end)
// is not taken for the end.
template <class Stream>
AcDbDatabase* readStream(Stream& stream, uint64_t size, const std::string& name, TextPlaces places,
                         const ReadOptions& options, std::string* error) {
  AcDbDatabase* db;
  {
    BareDatabaseScope bare;
    db = new AcDbDatabase;
  }
  Reader reader(db, name, std::move(places), options);
  bool ok;
  {
    FileReadScope scope(&reader);
    Events events(&reader, &tellOf<Stream>, &stream);
    rapidjson::Reader parser;
    rapidjson::ParseResult result = parser.Parse<kParseFlags>(stream, events);
    ok = result && events.done() && !reader.failed();
    if (!result && !reader.failed()) {
      uint64_t offset = result.Offset();
      reader.failAtByte(offset, parseErrorText(result.Code(), offset, reader.places()));
    }
    if (ok && stream.Tell() < size) {
      ok = false;
      reader.failAtByte(stream.Tell(), "unexpected text after the document (" +
                                           reader.places().byteAt(stream.Tell()) + ")");
    }
    if (ok) ok = reader.finish();
    if (!ok && !reader.failed()) reader.failWith("the drawing could not be read");
  }
  if (!ok) {
    if (error) *error = reader.error();
    delete db;
    return nullptr;
  }
  return db;
}

void warnOnStandardError(const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "warning: %s\n", message.c_str());
}

}  // namespace

ReadOptions::ReadOptions() : warn(warnOnStandardError) {}

AcDbDatabase* readDrawingText(const std::string& text, const std::string& name,
                              std::string* error) {
  return readDrawingText(text, name, ReadOptions(), error);
}

AcDbDatabase* readDrawingText(const std::string& text, const std::string& name,
                              const ReadOptions& options, std::string* error) {
  rapidjson::MemoryStream stream(text.data(), text.size());
  return readStream(stream, text.size(), name, TextPlaces::ofText(&text), options, error);
}

AcDbDatabase* readDrawingFile(const std::string& path, std::string* error) {
  return readDrawingFile(path, ReadOptions(), error);
}

AcDbDatabase* readDrawingFile(const std::string& path, const ReadOptions& options,
                              std::string* error) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    if (error) *error = path + ": cannot be read: " + std::strerror(errno);
    return nullptr;
  }
  std::unique_ptr<FILE, int (*)(FILE*)> closer(f, &std::fclose);
  struct stat st;
  uint64_t size = fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode) ? static_cast<uint64_t>(st.st_size) : 0;
  std::vector<char> buffer(1 << 16);
  rapidjson::FileReadStream stream(f, buffer.data(), buffer.size());
  AcDbDatabase* db = readStream(stream, size, path, TextPlaces::ofFile(path), options, error);
  if (db && std::ferror(f)) {
    if (error) *error = path + ": cannot be read";
    delete db;
    return nullptr;
  }
  return db;
}

}  // namespace hostdb
