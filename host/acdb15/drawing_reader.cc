// Reading the drawing file: the tables, the blocks with their entities, the
// named objects and the settings. Every object is made, put in its place, opened
// for write and filed in through its class's dwgInFields.
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "acdb15/database_data.h"
#include "acdb15/dictionary_entries.h"
#include "acdb15/drawing_file.h"
#include "acdb15/drawing_filer.h"
#include "acdb15/entity_types.h"
#include "acdb15/object_state.h"
#include "acdb15/object_tracking.h"
#include "acdb15/symbol_tables.h"
#include "acdb15/xrecord.h"
#include "acutads.h"
#include "dbents.h"
#include "rxregsvc.h"

namespace hostdb {
namespace {

// Builds a database from a parsed drawing, going through it recursively. Each object follows the
// same path: it is made, entered into the database under its owner with the file's handle, filed
// in, and then given its extension dictionary. Filing comes after entering because the object's
// own id is needed as the owner of what it holds. Each step returns false on failure and the
// callers stop at once, which leaves the database half filled; readDrawingText then deletes it.
// One Reader serves one read, since mError is never cleared.
class Reader {
 public:
  Reader(AcDbDatabase* db, const std::string& name) : mDb(db), mName(name) {}
  bool read(const hjson::Value& root);
  const std::string& error() const { return mError; }

 private:
  // Keeps the first message only, so a caller further out cannot replace the precise place with a
  // vaguer one. A value without a line number is reported without a place. The result is false, so
  // that callers can return it directly.
  bool fail(const hjson::Value* where, const std::string& what) {
    if (mError.empty()) {
      mError = mName + ": ";
      if (where && where->line() > 0)
        mError += "line " + std::to_string(where->line()) + ", column " +
                  std::to_string(where->column()) + ": ";
      mError += what;
    }
    return false;
  }
  // For a message from a filer, which already carries its place; just the drawing's name is put in
  // front.
  bool failWith(const std::string& message) {
    if (mError.empty()) mError = mName + ": " + message;
    return false;
  }
  bool optionalHandle(const hjson::Value& entry, uint64_t* handle);
  bool handleInUse(const hjson::Value& entry, uint64_t handle) {
    // Points at the "handle" member if there is one, else at the whole entry.
    const hjson::Value* h = entry.find("handle");
    return fail(h ? h : &entry, "handle " + handleText(AcDbHandle(handle)) + " is used twice");
  }
  bool fileIn(AcDbObject* o, const hjson::Value& entry);
  bool readExtensionDictionary(AcDbObject* o, const hjson::Value& entry);
  // A dictionary's entry under key, checked and entered into the drawing with
  // owner and its handle; null on failure. subject names it in a message.
  AcDbDictionary* enterDictionary(const hjson::Value& entry, AcDbObjectId owner, const char* key,
                                  const char* subject);
  // What a dictionary's entry holds: its data, entries and extension dictionary.
  bool readDictionaryContents(AcDbDictionary* dict, const hjson::Value& entry);
  template <class Record>
  bool readTable(const hjson::Value* list, AcDbObjectId tableId, const char* kind,
                 std::vector<std::pair<AcDbBlockTableRecord*, const hjson::Value*>>* blocks);
  bool readEntity(AcDbBlockTableRecord* block, const hjson::Value& entry);
  bool readObject(const hjson::Value& entry, AcDbObjectId owner, AcDbObjectId* id);
  bool readEntries(AcDbDictionary* dict, const hjson::Value& entry);
  bool readSysVars(const hjson::Value* vars);

  AcDbDatabase* mDb;
  std::string mName;
  // Empty as long as nothing has failed.
  std::string mError;
};

// An absent handle is no error: *handle is then 0, which parseHandle refuses in a file, so 0 can
// stand for "none given". A handle that is there but malformed stops the read.
bool Reader::optionalHandle(const hjson::Value& entry, uint64_t* handle) {
  *handle = 0;
  const hjson::Value* h = entry.find("handle");
  if (!h) return true;
  unsigned long long value;
  if (!h->isString() || !parseHandle(h->asString(), &value))
    return fail(h, "\"handle\" must be a hexadecimal handle string");
  *handle = value;
  return true;
}

// The object must be in the database already. The open flag is set for the length of the call and
// cleared before any result is looked at, so a failed object is not left open.
bool Reader::fileIn(AcDbObject* o, const hjson::Value& entry) {
  // Opened for write as the host does for reading; a lock on the layer does not
  // apply to the host itself.
  AcDbObjectState::set(o, kOpenForWrite, true);
  DrawingFiler filer(mDb, &entry, o);
  Acad::ErrorStatus es = o->dwgInFields(&filer);
  AcDbObjectState::set(o, kOpenForWrite, false);
  // The filer's message comes first because it names the value at fault. The status is looked at
  // next, for a class that reports failure without the filer having recorded anything.
  if (!filer.error().empty()) return failWith(filer.error());
  if (es != Acad::eOk)
    return fail(&entry, std::string(o->isA()->name()) + " " + handleText(o) +
                            " could not be read: " + acadErrorStatusText(es));
  return true;
}

// Until enterDatabase succeeds the new dictionary belongs to this method, which destroys it on
// failure. Afterwards it is part of the drawing and must not be destroyed here.
AcDbDictionary* Reader::enterDictionary(const hjson::Value& entry, AcDbObjectId owner,
                                        const char* key, const char* subject) {
  if (!entry.isObject())
    return fail(&entry, std::string("\"") + key + "\" must be a dictionary object"), nullptr;
  const hjson::Value* type = entry.find("type");
  // "type" may be left out, since the place in the file already says what the entry is; if given,
  // it has to agree.
  if (type && (!type->isString() || type->asString() != "dictionary"))
    return fail(type, std::string(subject) + " must be of type \"dictionary\""), nullptr;
  AcDbDictionary* dict = new AcDbDictionary;
  uint64_t handle;
  if (!optionalHandle(entry, &handle)) return destroyNow(dict), nullptr;
  if (enterDatabase(mDb, dict, owner, handle) != Acad::eOk) {
    destroyNow(dict);
    handleInUse(entry, handle);
    return nullptr;
  }
  return dict;
}

// The parts are read in order and the first failure stops the rest. Reading the entries can come
// back here through readObject and an extension dictionary, so the recursion goes as deep as the
// file nests.
bool Reader::readDictionaryContents(AcDbDictionary* dict, const hjson::Value& entry) {
  return fileIn(dict, entry) && readEntries(dict, entry) && readExtensionDictionary(dict, entry);
}

bool Reader::readExtensionDictionary(AcDbObject* o, const hjson::Value& entry) {
  const hjson::Value* ext = entry.find("extensionDictionary");
  if (!ext) return true;
  AcDbDictionary* dict =
      enterDictionary(*ext, o->objectId(), "extensionDictionary", "an extension dictionary");
  if (!dict) return false;
  // The owner learns of its extension dictionary before the contents are read, so the link is
  // there while they are filed in.
  AcDbObjectState::ensureExtra(o).extensionDictionary = dict->objectId();
  return readDictionaryContents(dict, *ext);
}

// One body for layers, linetypes and blocks; kind is the singular word used in messages, and with
// an "s" the name of the list. An absent list is accepted, as a drawing need not define any
// records. Only the call for blocks passes a vector.
template <class Record>
bool Reader::readTable(const hjson::Value* list, AcDbObjectId tableId, const char* kind,
                       std::vector<std::pair<AcDbBlockTableRecord*, const hjson::Value*>>* blocks) {
  if (!list) return true;
  if (!list->isArray()) return fail(list, std::string("\"") + kind + "s\" must be a list");
  AcDbSymbolTable* table = AcDbSymbolTable::cast(objectOf(tableId));
  for (const hjson::Value& entry : list->items()) {
    if (!entry.isObject()) return fail(&entry, std::string("a ") + kind + " must be an object");
    // The name is read ahead of the other data because the record has to carry it when it is
    // inserted into the table.
    const hjson::Value* name = entry.find("name");
    if (!name || !name->isString() || name->asString().empty())
      return fail(name ? name : &entry, std::string("a ") + kind + " needs a \"name\" string");
    uint64_t handle;
    if (!optionalHandle(entry, &handle)) return false;
    Record* record = new Record;
    record->setName(name->asString().c_str());
    // Added at the end, so that the table keeps the order of the file.
    Acad::ErrorStatus es = insertRecord(table, record, handle, kAtEnd, nullptr);
    // A record that was refused is still ours to destroy. A handle in use has its own status; the
    // other failures are reported as a repeated name.
    if (es != Acad::eOk) {
      destroyNow(record);
      if (es == Acad::eHandleInUse) return handleInUse(entry, handle);
      return fail(name, std::string(kind) + " \"" + name->asString() + "\" is defined twice");
    }
    if (!fileIn(record, entry) || !readExtensionDictionary(record, entry)) return false;
    // Remembers where each block's entities are, for the second pass in read(). The pointer leads
    // into the parsed tree, which must stay alive and unchanged until then.
    if (blocks) blocks->emplace_back(AcDbBlockTableRecord::cast(record), &entry);
  }
  return true;
}

// The type name picks the maker, so an unknown type is refused before anything is made. Unlike a
// module's object, an entity of unknown type has no proxy to fall back on here.
bool Reader::readEntity(AcDbBlockTableRecord* block, const hjson::Value& entry) {
  if (!entry.isObject()) return fail(&entry, "an entity must be an object");
  const hjson::Value* type = entry.find("type");
  if (!type || !type->isString()) return fail(type ? type : &entry, "an entity needs a \"type\" string");
  EntityMaker make = entityMaker(type->asString());
  if (!make) return fail(type, "unknown entity type \"" + type->asString() + "\"");
  uint64_t handle;
  if (!optionalHandle(entry, &handle)) return false;
  AcDbEntity* e = make();
  // Inserted before it is filed in, so that it has an id and an owner while its class reads the
  // data.
  if (insertEntity(block, e, handle, nullptr) != Acad::eOk) {
    destroyNow(e);
    return handleInUse(entry, handle);
  }
  return fileIn(e, entry) && readExtensionDictionary(e, entry);
}

// A module's class found by name, made through its pseudo-constructor; null when
// no loaded module registers it.
AcDbObject* makeModuleObject(const std::string& className) {
  AcRxDictionary* classes = AcRxDictionary::cast(acrxSysRegistry()->at("ClassDictionary"));
  AcRxObject* entry = classes ? classes->at(className.c_str()) : nullptr;
  // The registry holds objects of any class, so the kind is checked before the static_cast.
  AcRxClass* cls = entry && entry->isKindOf(AcRxClass::desc()) ? static_cast<AcRxClass*>(entry)
                                                                : nullptr;
  // A class without a pseudo-constructor makes nothing, and counts as not found.
  AcRxObject* made = cls ? cls->create() : nullptr;
  if (!made) return nullptr;
  AcDbObject* o = AcDbObject::cast(made);
  // Entities are turned away because they belong in a block's "entities" list, not in a
  // dictionary. A database object goes through destroyNow, anything else through plain delete.
  if (!o || AcDbEntity::cast(o)) {
    if (o) destroyNow(o);
    else delete made;
    return nullptr;
  }
  return o;
}

// Makes and reads one dictionary entry of any supported type. *id is set as soon as the object is
// in the database, before its data is read, so after a false result it may already be set and
// should not be used.
bool Reader::readObject(const hjson::Value& entry, AcDbObjectId owner, AcDbObjectId* id) {
  if (!entry.isObject()) return fail(&entry, "an object must be a JSON object");
  const hjson::Value* type = entry.find("type");
  if (!type || !type->isString()) return fail(type ? type : &entry, "an object needs a \"type\" string");
  const std::string& t = type->asString();
  AcDbObject* o = nullptr;
  if (t == "dictionary") {
    o = new AcDbDictionary;
  } else if (t == "proxyObject") {
    o = AcDbObjectState::newProxyObject();
  } else if (t == "xrecord") {
    o = new AcDbXrecord;
  } else if (t == "object") {
    const hjson::Value* cls = entry.find("class");
    if (!cls || !cls->isString() || cls->asString().empty())
      return fail(cls ? cls : &entry, "an \"object\" needs a \"class\" string");
    o = makeModuleObject(cls->asString());
    // With no module loaded for the class, a proxy takes the object's place and the drawing can
    // still be read.
    if (!o) o = AcDbObjectState::newProxyObject();  // reads its class and application
  } else {
    return fail(type, "unknown object type \"" + t + "\"");
  }
  uint64_t handle;
  // Up to here nobody else knows of the object, so it is destroyed on the spot.
  if (!optionalHandle(entry, &handle)) return destroyNow(o), false;
  if (enterDatabase(mDb, o, owner, handle) != Acad::eOk) {
    destroyNow(o);
    return handleInUse(entry, handle);
  }
  *id = o->objectId();
  if (!fileIn(o, entry)) return false;
  // Asks the object and not the type string, so that a module's class derived from AcDbDictionary
  // gets its entries as well.
  if (AcDbDictionary* dict = AcDbDictionary::cast(o))
    if (!readEntries(dict, entry)) return false;
  return readExtensionDictionary(o, entry);
}

// Each entry is read completely, with all that is nested in it, before it is put under its key.
// The dictionary is passed on as the owner, so it must have its id by now.
bool Reader::readEntries(AcDbDictionary* dict, const hjson::Value& entry) {
  const hjson::Value* entries = entry.find("entries");
  if (!entries) return true;
  if (!entries->isObject()) return fail(entries, "\"entries\" must be an object of named entries");
  for (const auto& member : entries->members()) {
    AcDbObjectId id;
    if (!readObject(member.second, dict->objectId(), &id)) return false;
    insertEntry(dict, member.first, id);
  }
  return true;
}

// The kind of the JSON value decides the kind of the variable. 12 and 12.0 are both taken as the
// integer 12, while 0.5 and 40000 are refused.
bool Reader::readSysVars(const hjson::Value* vars) {
  if (!vars) return true;
  if (!vars->isObject()) return fail(vars, "\"sysvars\" must be an object");
  for (const auto& member : vars->members()) {
    const hjson::Value& v = member.second;
    SysVar value;
    if (v.isString()) {
      value.isString = true;
      value.text = v.asString();
    } else if (v.isNumber() && v.asNumber() == std::floor(v.asNumber()) &&
               v.asNumber() >= -32768 && v.asNumber() <= 32767) {
      value.value = static_cast<int>(v.asNumber());
    } else {
      return fail(&v, "system variable \"" + member.first +
                          "\" must be a 16-bit integer or a string");
    }
    setSysVar(mDb, member.first, value);
  }
  return true;
}

// The order matters: tables before the entities that name their records, and each set of defaults
// after the file's own data of that sort. Inserted earlier, a default record could meet one of the
// same name in the file, which readTable would report as defined twice.
bool Reader::read(const hjson::Value& root) {
  if (!root.isObject()) return fail(&root, "a drawing must be a JSON object");
  AcDbDatabaseData* d = mDb->data();
  if (const hjson::Value* tilemode = root.find("tilemode")) {
    // Accepts true and false as well as 0 and 1; without the member the database keeps the value
    // it has.
    if (tilemode->isBool()) d->tilemode = tilemode->asBool();
    else if (tilemode->isNumber() && (tilemode->asNumber() == 0 || tilemode->asNumber() == 1))
      d->tilemode = tilemode->asNumber() != 0;
    else return fail(tilemode, "\"tilemode\" must be 0 or 1");
  }
  if (!readSysVars(root.find("sysvars"))) return false;
  if (!readTable<AcDbLayerTableRecord>(root.find("layers"), d->layerTable, "layer", nullptr))
    return false;
  ensureDefaultLayers(mDb);
  if (!readTable<AcDbLinetypeTableRecord>(root.find("linetypes"), d->linetypeTable, "linetype",
                                          nullptr))
    return false;
  ensureDefaultLinetypes(mDb);
  // Blocks first, entities after, so that a reference may name a block defined later.
  std::vector<std::pair<AcDbBlockTableRecord*, const hjson::Value*>> blocks;
  if (!readTable<AcDbBlockTableRecord>(root.find("blocks"), d->blockTable, "block", &blocks))
    return false;
  ensureDefaultBlocks(mDb);
  // The second pass: all block records exist by now, including the default ones.
  for (const auto& block : blocks) {
    const hjson::Value* entities = block.second->find("entities");
    // A block without the member is simply empty.
    if (!entities) continue;
    if (!entities->isArray()) return fail(entities, "\"entities\" must be a list");
    for (const hjson::Value& entity : entities->items())
      if (!readEntity(block.first, entity)) return false;
  }
  if (const hjson::Value* named = root.find("namedObjects")) {
    AcDbDictionary* dict =
        enterDictionary(*named, AcDbObjectId::kNull, "namedObjects", "\"namedObjects\"");
    if (!dict) return false;
    // Recorded before the contents are read, so that the root can be found while they are filed
    // in.
    d->namedObjects = dict->objectId();
    if (!readDictionaryContents(dict, *named)) return false;
  }
  ensureNamedObjects(mDb);
  if (const hjson::Value* assembly = root.find("assembly")) {
    // Kept as read: the assembly module checks what it reads, component by
    // component, so that one damaged component fails alone.
    if (!assembly->isObject()) return fail(assembly, "\"assembly\" must be an object");
    // Set whenever the member is there, so an empty object still counts as an assembly.
    d->hasAssembly = true;
    d->assembly = *assembly;
  }
  ensureSysVarDefaults(mDb);
  finishLoading(mDb);
  return true;
}

}  // namespace

// The caller owns the database returned. On failure the result is null and the message goes to
// *error, which may be left out by passing null. A syntax error is found before any database is
// made.
AcDbDatabase* readDrawingText(const std::string& text, const std::string& name,
                              std::string* error) {
  hjson::Value root;
  std::string parseError;
  if (!hjson::parse(text, &root, &parseError)) {
    if (error) *error = name + ": " + parseError;
    return nullptr;
  }
  AcDbDatabase* db;
  {
    // The scope covers the construction alone and is over before reading starts; read() adds the
    // defaults itself, after the file's own data.
    BareDatabaseScope bare;
    db = new AcDbDatabase;
  }
  Reader reader(db, name);
  if (!reader.read(root)) {
    if (error) *error = reader.error();
    // Takes the objects already entered with it, so a failed read leaves no partial drawing
    // behind.
    delete db;
    return nullptr;
  }
  return db;
}

AcDbDatabase* readDrawingFile(const std::string& path, std::string* error) {
  // Binary mode keeps the bytes as they are, with no conversion of line ends before the parser
  // counts lines and columns.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = path + ": cannot be read: " + std::strerror(errno);
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // Reaching the end of the file does not set the bad state, an error while reading does. An empty
  // file passes this test and is left to the parser to judge.
  if (in.bad()) {
    if (error) *error = path + ": cannot be read";
    return nullptr;
  }
  return readDrawingText(text.str(), path, error);
}

}  // namespace hostdb
