// Reading the drawing file in one pass over its text, with RapidJSON's
// event parser: the tables, the blocks with their entities, the named objects and
// the settings go into the database as they come. Only one entry at a time (a
// layer, an entity, a named object) is held as values, for its class's
// dwgInFields; a block's entities and the named objects' entries are taken one
// by one. Names of layers, linetypes and blocks that an entry uses before the file
// defines them are resolved at the end, each with its place for a refusal.
// The parse runs on a thread of its own, and a large file's block entities are
// parsed in parts on one more (entry_split.h).

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <string_view>
#include <system_error>
#include <thread>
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
#include "acrx15/class_events.h"
#include "acrx15/fault.h"
#include "acrx15/module_code.h"
#include "acutads.h"
#include "dbents.h"
#include "drawingfile/drawing_file.h"
#include "drawingfile/entry_events.h"
#include "drawingfile/entry_queue.h"
#include "drawingfile/entry_split.h"
#include "drawingfile/file_text_stream.h"
#include "drawingfile/rapidjson_headers.h"
#include "drawingfile/text_place.h"
#include "json/node.h"
#include "rxregsvc.h"

namespace hostdb {
namespace {

using drawingfile::TextPlaces;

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
  // Does what a batch of the parse says, item by item; false at the first refusal.
  bool take(const drawingfile::EntryBatch& batch);
  // The parts of the entities that are parsed apart, for the items that say so.
  void splitWith(drawingfile::EntrySplit* split) { mSplit = split; }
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
  // The warnings are held until the whole file is read, and given only then: a
  // refused file gets its refusal alone.
  bool unknownField(uint64_t keyPlace, const std::string& key);
  void giveWarnings();
  // The members of an entry that its reading did not use, and of its graphics.
  bool checkUsed(const hjson::Node& entry);
  bool takePart(uint32_t slot);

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
  const PremadeGraphics* premadeGraphics(const hjson::Node& list) override {
    if (!mPremade || !list.hasPlace() || list.place() != mPremade->place) return nullptr;
    if (mOptions.premadeTaken) ++*mOptions.premadeTaken;
    return mPremade;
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
  // The unknown fields met, in order: each one's place and the end of its key in
  // mWarnedKeys, which holds the keys one after the other.
  struct Warned {
    uint64_t place;
    size_t keyEnd;
  };
  std::vector<Warned> mWarned;
  std::string mWarnedKeys;
  std::vector<AcDbObjectId> mLaterGraphics;  // proxies whose graphics name later records
  bool mLayersDone = false, mLinetypesDone = false, mBlocksDone = false;
  // The block and the named objects being read, once made.
  AcDbBlockTableRecord* mBlock = nullptr;
  drawingfile::EntrySplit* mSplit = nullptr;
  AcDbDictionary* mNamed = nullptr;
  // The graphics made ahead for the entity being read, if any.
  const PremadeGraphics* mPremade = nullptr;
};

bool Reader::unknownField(uint64_t place, const std::string& key) {
  if (mOptions.strictFields) return failWith(placeOf(place) + ": unknown field " + quotedText(key));
  if (!mOptions.warn) return true;
  mWarnedKeys += key;
  mWarned.push_back({place, mWarnedKeys.size()});
  return true;
}

void Reader::giveWarnings() {
  size_t keyStart = 0;
  for (const Warned& w : mWarned) {
    std::string_view key(mWarnedKeys.data() + keyStart, w.keyEnd - keyStart);
    keyStart = w.keyEnd;
    mOptions.warn(mName + ": " + placeOf(w.place) + ": unknown field " + quotedText(key));
  }
  mWarned.clear();
  mWarnedKeys.clear();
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
  Acad::ErrorStatus es = Acad::eOk;
  AcRxClass* cls = o->isA();
  // A module's class reads itself; an exception leaving it refuses the drawing.
  std::string thrown;
  bool returned = isHostClass(cls) ? (es = o->dwgInFields(&filer), true)
                                   : hostrx::callModuleCode(
                                         hostrx::classOwner(cls),
                                         std::string(cls->name()) + "::dwgInFields",
                                         [&] { es = o->dwgInFields(&filer); }, &thrown);
  AcDbObjectState::set(o, kOpenForWrite, false);
  if (!returned)
    return fail(&entry, std::string(cls->name()) + " " + handleText(o) +
                            " could not be read: its dwgInFields (module " +
                            hostrx::moduleNameOf(hostrx::classOwner(cls)) + "): " + thrown);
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
    std::string zero = zeroFault(v.key());
    if (zero.empty() && v.isString()) zero = zeroFault(v.asString());
    if (!zero.empty()) return fail(&v, "system variable " + zero);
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
  std::string zero = zeroFault(name->asString());
  if (!zero.empty()) return fail(name, std::string("a ") + kind + " name " + zero), nullptr;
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
  AcRxObject* made = nullptr;
  hostrx::callModuleCode(hostrx::classOwner(cls), std::string(cls->name()) + " constructor",
                         [&] { made = cls->create(); });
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
    std::string zero = zeroFault(cls->asString());
    if (!zero.empty()) return fail(cls, "class " + zero);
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
    std::string zero = zeroFault(member.key());
    if (!zero.empty()) return fail(&member, "dictionary key " + zero);
    AcDbObjectId id;
    if (!readObject(member, dict->objectId(), &id)) return false;
    insertEntry(dict, member.key(), id);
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
  std::string zero = zeroFault(key);
  if (!zero.empty()) return fail(&entry, "dictionary key " + zero);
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

bool Reader::take(const drawingfile::EntryBatch& batch) {
  using drawingfile::EntryOp;
  for (size_t i = 0; i < batch.count; ++i) {
    const drawingfile::EntryItem& item = batch.items[i];
    const hjson::Node* v = item.value != item.kNone ? &batch.tree.at(item.value) : nullptr;
    bool ok = true;
    switch (item.op) {
      case EntryOp::kTilemode: ok = tilemode(*v); break;
      case EntryOp::kSysVars: ok = sysVars(*v); break;
      case EntryOp::kAssembly: ok = assembly(*v); break;
      case EntryOp::kLayer: ok = tableEntry(*v, true); break;
      case EntryOp::kLinetype: ok = tableEntry(*v, false); break;
      case EntryOp::kTableDone: tableDone(item.number != 0); break;
      case EntryOp::kBlocksDone: blocksDone(); break;
      case EntryOp::kMakeBlock: ok = (mBlock = makeBlock(*v)) != nullptr; break;
      case EntryOp::kEntity:
        mPremade = item.second != item.kNone ? batch.premade[item.second].get() : nullptr;
        ok = entity(mBlock, *v);
        mPremade = nullptr;
        break;
      case EntryOp::kBlockEnd:
        if (!mBlock) {
          ok = (mBlock = makeBlock(*v)) != nullptr;
        } else {
          // Made from the members before its entities: what that read is used.
          v->find("name");
          v->find("handle");
        }
        if (ok && item.second != item.kNone)
          for (const hjson::Node& e : batch.tree.at(item.second).items())
            if (!(ok = entity(mBlock, e))) break;
        ok = ok && blockDone(mBlock, *v);
        mBlock = nullptr;
        break;
      case EntryOp::kMakeNamed: ok = (mNamed = makeNamedObjects(*v)) != nullptr; break;
      case EntryOp::kNamedEntry: ok = namedEntry(mNamed, item.text, *v); break;
      case EntryOp::kNamedEnd:
        if (!mNamed) {
          ok = (mNamed = makeNamedObjects(*v)) != nullptr;
        } else {
          v->find("type");
          v->find("handle");
        }
        ok = ok && namedObjectsDone(mNamed, *v);
        mNamed = nullptr;
        break;
      case EntryOp::kFail: ok = failAt(item.number, item.text); break;
      case EntryOp::kUnknownField: ok = unknownField(item.number, item.text); break;
      case EntryOp::kPart: ok = takePart(static_cast<uint32_t>(item.number)); break;
    }
    if (!ok) return false;
  }
  return true;
}

bool Reader::takePart(uint32_t slot) {
  drawingfile::EntryQueue& part = mSplit->partQueue(slot);
  bool ok = true;
  // Every batch is given back, so that the part's room is free for the next.
  while (drawingfile::EntryBatch* batch = part.next()) {
    ok = ok && take(*batch);
    part.giveBack(batch);
  }
  mSplit->partTaken(slot);
  if (mOptions.partsTaken) ++*mOptions.partsTaken;
  return ok;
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

// The parser's refusal in words, at its place. The parser takes a zero byte for
// the end of the text: what it found is said from the text itself.
std::string parseErrorText(rapidjson::ParseErrorCode code, uint64_t offset, TextPlaces& places) {
  std::string found = places.byteAt(offset);
  bool atEnd = !places.hasByte(offset);
  switch (code) {
    case rapidjson::kParseErrorDocumentEmpty: return "a value expected, found " + found;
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
    case rapidjson::kParseErrorStringMissQuotationMark:
      return atEnd ? "string not closed" : "control character " + found + " in a string";
    case rapidjson::kParseErrorStringInvalidEncoding: return "text that is not UTF-8 (" + found + ")";
    case rapidjson::kParseErrorNumberTooBig: return "a number out of range";
    case rapidjson::kParseErrorNumberMissFraction: return "a digit expected after the decimal point";
    case rapidjson::kParseErrorNumberMissExponent: return "a digit expected in the exponent";
    default: return "not a JSON text (" + found + ")";
  }
}

using drawingfile::kParseFlags;

// What the parse left: its result and where it stopped.
struct ParseEnd {
  rapidjson::ParseResult result;
  bool done = false;
  uint64_t tell = 0;
};

// The parse, on a thread of its own, or on the caller's when there is none; it
// is stopped and waited for on every path out.
class ParseRun {
 public:
  typedef std::function<bool(const drawingfile::EntryBatch&)> Take;
  ParseRun(drawingfile::EntryQueue* queue, const std::function<void()>& body, const Take& take,
           bool ownThread)
      : mQueue(queue) {
    if (ownThread) {
      try {
        mThread = std::thread(body);
        return;
      } catch (const std::system_error&) {
        // No thread to be had: the parse runs here, and each batch is read as
        // soon as it is handed over.
      }
    }
    queue->consumeWith(take);
    body();
  }
  ~ParseRun() {
    if (mThread.joinable()) {
      mQueue->stop();
      mThread.join();
    }
  }
  bool onOwnThread() const { return mThread.joinable(); }
  void join() {
    if (mThread.joinable()) mThread.join();
  }
  ParseRun(const ParseRun&) = delete;
  ParseRun& operator=(const ParseRun&) = delete;

 private:
  drawingfile::EntryQueue* mQueue;
  std::thread mThread;
};

// Files smaller than this are not split: their read is over in some tens of
// milliseconds, which a thread more and the room of its parts do not shorten.
constexpr uint64_t kSplitFrom = 4 << 20;

uint64_t partBytesFor(uint64_t size, const ReadOptions& options) {
  if (options.partBytes) return options.partBytes;
  if (size < kSplitFrom) return 0;
  return std::min<uint64_t>(std::max<uint64_t>(size / 32, 32 << 10), 1 << 20);
}

// Why the file stopped being read (errno), 0 when it did not; text in memory
// always reads.
int streamFailure(const drawingfile::FileTextStream& stream) {
  return stream.failed() ? stream.failure() : 0;
}
int streamFailure(const rapidjson::MemoryStream&) { return 0; }

// size: the length of the text, so that a zero byte (where the parser sees the end)
// is not taken for the end. splitFd: the file, when its entities may be parsed in
// parts apart (-1: not).
template <class Stream>
AcDbDatabase* readStream(Stream& stream, uint64_t size, const std::string& name, TextPlaces places,
                         const ReadOptions& options, std::string* error, int splitFd = -1) {
  AcDbDatabase* db;
  {
    BareDatabaseScope bare;
    db = new AcDbDatabase;
  }
  std::unique_ptr<AcDbDatabase> owned(db);
  Reader reader(db, name, std::move(places), options);
  bool ok;
  {
    FileReadScope scope(&reader);
    ParseEnd end;
    std::exception_ptr thrown;
    drawingfile::EntryQueue queue;
    std::unique_ptr<drawingfile::EntrySplit> split;
    uint64_t partBytes = partBytesFor(size, options);
    // The second parse makes its parts' proxy graphics where it can, so that the
    // reader, which sets the pace of a large read, has less to do; not when a
    // module has taken the proxy's type over. The main parse, which has the
    // named objects too, makes none.
    bool premake = options.premadeGraphics && hostEntityTypeIndex("proxyEntity") >= 0;
    if (splitFd >= 0 && options.parseThread && partBytes) {
      split = std::make_unique<drawingfile::EntrySplit>(splitFd, size, partBytes,
                                                        options.strictFields, options.partsInTurn);
      if (premake) split->premakeGraphics();
      if (split->start()) {
        reader.splitWith(split.get());
        if (options.threadsStarted) ++*options.threadsStarted;
      } else {
        split.reset();
      }
    }
    auto parse = [&] {
      try {
        drawingfile::StreamEntryEvents<Stream> events(&queue, options.strictFields, &stream);
        if (split) events.splitWith(split.get());
        drawingfile::JsonReader parser;
        end.result = parser.Parse<kParseFlags>(stream, events);
        events.finish();
        end.done = events.done();
        end.tell = stream.Tell();
        if (events.stoppedForPart()) end.result = split->result();
      } catch (...) {
        thrown = std::current_exception();
      }
      queue.finish();
    };
    {
      ParseRun run(&queue, parse,
                   [&reader](const drawingfile::EntryBatch& b) { return reader.take(b); },
                   options.parseThread);
      // On every way out, a parse waiting for a part is released before it is
      // waited for.
      struct StopSplit {
        drawingfile::EntrySplit* split;
        ~StopSplit() {
          if (split) split->stop();
        }
      } stopSplit{split.get()};
      if (run.onOwnThread() && options.threadsStarted) ++*options.threadsStarted;
      if (run.onOwnThread()) {
        while (drawingfile::EntryBatch* batch = queue.next()) {
          bool taken = !reader.failed() && reader.take(*batch);
          queue.giveBack(batch);
          if (!taken) {
            queue.stop();
            if (split) split->stop();
          }
        }
      }
      run.join();
    }
    if (thrown) std::rethrow_exception(thrown);
    ok = end.result && end.done && !reader.failed();
    if (!end.result && !reader.failed()) {
      uint64_t offset = end.result.Offset();
      reader.failAtByte(offset, parseErrorText(end.result.Code(), offset, reader.places()));
    }
    if (ok && end.tell < size) {
      ok = false;
      reader.failAtByte(end.tell, "unexpected text after the document (" +
                                      reader.places().byteAt(end.tell) + ")");
    }
    // A file that failed to read somewhere is refused whole, for that reason: the
    // text the parser saw ended early, whatever it made of it.
    if (int failure = streamFailure(stream)) {
      if (error) *error = name + ": cannot be read: " + std::strerror(failure);
      return nullptr;
    }
    if (ok) ok = reader.finish();
    if (ok) reader.giveWarnings();
    if (!ok && !reader.failed()) reader.failWith("the drawing could not be read");
  }
  if (!ok) {
    if (error) *error = reader.error();
    return nullptr;
  }
  return owned.release();
}

// The UTF-8 byte order mark that editors on some systems write at the start of a
// text: skipped at read (the offsets told stay those of the text), never written.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

template <class Stream>
void skipByteOrderMark(Stream& stream) {
  for (size_t i = 0; i < kByteOrderMark.size(); ++i) stream.Take();
}

bool fileStartsWithByteOrderMark(int fd) {
  char head[3];
  ssize_t n;
  do {
    n = pread(fd, head, sizeof head, 0);
  } while (n < 0 && errno == EINTR);
  return n == static_cast<ssize_t>(sizeof head) &&
         std::string_view(head, sizeof head) == kByteOrderMark;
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
  if (std::string_view(text).substr(0, kByteOrderMark.size()) == kByteOrderMark)
    skipByteOrderMark(stream);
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
  bool known = fstat(fileno(f), &st) == 0;
  if (known && S_ISDIR(st.st_mode)) {
    if (error) *error = path + ": cannot be read: is a folder";
    return nullptr;
  }
  uint64_t size = known && S_ISREG(st.st_mode) ? static_cast<uint64_t>(st.st_size) : 0;
  // Read with pread, so that parts of a large file's entities can be parsed apart;
  // what is no plain file (a pipe) is read in turn, and never split.
  drawingfile::FileTextStream stream(fileno(f), 0);
  if (size && fileStartsWithByteOrderMark(fileno(f))) skipByteOrderMark(stream);
  return readStream(stream, size, path, TextPlaces::ofFile(path), options, error,
                    size ? fileno(f) : -1);
}

}  // namespace hostdb
