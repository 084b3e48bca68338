// Saving the drawing file in the form it is read: every object opened for read,
// filed out through its class's dwgOutFields and closed, in the drawing's order.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "acdb15/database_data.h"
#include "acdb15/dictionary_entries.h"
#include "drawingfile/drawing_file.h"
#include "acdb15/drawing_filer.h"
#include "acdb15/entity_types.h"
#include "acdb15/object_state.h"
#include "acdb15/open_rules.h"
#include "acdb15/proxy_data.h"
#include "acdb15/symbol_tables.h"
#include "acdb15/xrecord.h"
#include "acutads.h"
#include "drawingfile/file_replacement.h"
#include "drawingfile/text_sink.h"

namespace hostdb {
namespace {

// The order of an entry's fields: identity first, structure last.
constexpr int kRanks = 11;
int rank(const std::string& key) {
  switch (key.empty() ? 0 : key[0]) {
    case 't': return key == "type" ? 0 : 5;
    case 'c': return key == "class" ? 1 : 5;
    case 'a': return key == "application" ? 2 : 5;
    case 'h': return key == "handle" ? 3 : 5;
    case 'n': return key == "name" ? 4 : 5;
    case 'x': return key == "xdata" ? 6 : 5;
    case 'e':
      if (key == "extensionDictionary") return 7;
      if (key == "erased") return 8;
      if (key == "edges") return 9;
      if (key == "entries" || key == "entities") return 10;
      return 5;
    case 'f': return key == "fields" ? 9 : 5;
    case 'g': return key == "graphics" ? 9 : 5;
    case 'd': return key == "data" ? 9 : 5;
    default: return 5;
  }
}

// A stable bucket sort by rank; most entries need only the check.
void canonicalOrder(hjson::Value* entry) {
  auto& m = entry->members();
  int ranks[64];
  if (m.size() > 64) return;
  bool sorted = true;
  for (size_t i = 0; i < m.size(); ++i) {
    ranks[i] = rank(m[i].first);
    if (i && ranks[i] < ranks[i - 1]) sorted = false;
  }
  if (sorted) return;
  std::vector<std::pair<std::string, hjson::Value>> out;
  out.reserve(m.size());
  for (int r = 0; r < kRanks; ++r)
    for (size_t i = 0; i < m.size(); ++i)
      if (ranks[i] == r) out.push_back(std::move(m[i]));
  m.swap(out);
}

bool ownedEntry(const AcDbObjectState::DictEntries::Entry& e, const AcDbDictionary* dict) {
  AcDbObject* o = objectOf(e.id);
  return !e.removed && o && AcDbObjectState::owner(o) == dict->objectId();
}

// Writes the text as hjson::write would write the whole tree, but builds the tree
// of one entity or one named object at a time and hands the text on as it goes,
// so that a large drawing is saved without a second copy of itself in memory.
class Writer {
 public:
  Writer(AcDbDatabase* db, drawingfile::TextSink* out) : mDb(db), mOut(out) {}
  bool write();
  const std::string& error() const { return mError; }

 private:
  bool fail(const AcDbObject* o, const std::string& what) {
    if (mError.empty()) mError = (o && stubOf(o) ? "handle " + handleText(o) + ": " : "") + what;
    return false;
  }
  // The entry of one object; type null for table records and the named objects.
  // nestEntries false leaves a dictionary's entries to the caller.
  bool entryOf(AcDbObject* o, const char* type, hjson::Value* out, bool nestEntries = true);
  bool objectEntry(AcDbObjectId id, hjson::Value* out);
  bool table(AcDbObjectId tableId, hjson::Value* out);
  bool blocks(int level);
  bool namedObjects(int level);

  void indent(int level) { mOut->append(static_cast<size_t>(level) * 2, ' '); }
  // A value's text at a nesting level; JSON strings hold no raw line breaks.
  void value(const hjson::Value& v, int level);
  // An object's text without its closing line, for a streamed last member.
  void openEntry(const hjson::Value& entry, int level);
  void key(const std::string& name, int level, bool first);
  // A closing bracket on a line of its own at level.
  void closeLine(char bracket, int level);
  // The end of a streamed list or object: its two brackets when nothing was put
  // in it, else its closing line.
  void closeStreamed(bool empty, const char* brackets, int level);

  AcDbDatabase* mDb;
  drawingfile::TextSink* mOut;
  std::string mError;
};

void Writer::value(const hjson::Value& v, int level) {
  std::string text = hjson::write(v);
  if (!text.empty() && text.back() == '\n') text.pop_back();
  size_t from = 0;
  for (size_t nl; (nl = text.find('\n', from)) != std::string::npos; from = nl + 1) {
    mOut->append(text, from, nl + 1 - from);
    indent(level);
  }
  mOut->append(text, from, std::string::npos);
}

void Writer::openEntry(const hjson::Value& entry, int level) {
  std::string text = hjson::write(entry);
  if (!text.empty() && text.back() == '\n') text.pop_back();
  size_t last = text.rfind('\n');
  if (last != std::string::npos) text.resize(last);
  size_t from = 0;
  for (size_t nl; (nl = text.find('\n', from)) != std::string::npos; from = nl + 1) {
    mOut->append(text, from, nl + 1 - from);
    indent(level);
  }
  mOut->append(text, from, std::string::npos);
}

void Writer::key(const std::string& name, int level, bool first) {
  mOut->append(first ? "\n" : ",\n");
  indent(level);
  value(hjson::Value::string(name), 0);
  mOut->append(": ");
}

void Writer::closeLine(char bracket, int level) {
  mOut->push_back('\n');
  indent(level);
  mOut->push_back(bracket);
}

void Writer::closeStreamed(bool empty, const char* brackets, int level) {
  if (empty) mOut->append(brackets);
  else closeLine(brackets[1], level);
}

bool Writer::entryOf(AcDbObject* o, const char* type, hjson::Value* out, bool nestEntries) {
  *out = hjson::Value::object();
  if (type) out->set("type", hjson::Value::string(type));
  AcRxClass* cls = o->isA();
  bool moduleClass = type && std::strcmp(type, "object") == 0 && !AcDbProxyObject::cast(o);
  if (moduleClass) {
    out->set("class", hjson::Value::string(cls->name()));
    if (cls->appName()) out->set("application", hjson::Value::string(cls->appName()));
  }
  out->set("handle", hjson::Value::string(handleText(o)));
  DrawingFiler filer(mDb, out, o);
  Acad::ErrorStatus es;
  {
    HostReadOpen open(o);
    es = o->dwgOutFields(&filer);
  }
  // A field the file cannot hold as it is (an id of the wrong kind) stops the save.
  if (!filer.error().empty()) return fail(nullptr, filer.error());
  if (es != Acad::eOk)
    return fail(o, std::string(cls->name()) + " could not be saved: " + acadErrorStatusText(es));
  if (!filer.fields().items().empty()) out->set("fields", std::move(filer.fields()));
  // An object is written only under its owner, so that no handle is written twice.
  AcDbObject* extDict = objectOf(AcDbObjectState::extensionDictionary(o));
  if (extDict && AcDbObjectState::owner(extDict) == o->objectId()) {
    hjson::Value nested;
    if (!entryOf(extDict, "dictionary", &nested)) return false;
    out->set("extensionDictionary", std::move(nested));
  }
  const AcDbDictionary* dict = AcDbDictionary::cast(o);
  if (dict && nestEntries) {
    hjson::Value entries = hjson::Value::object();
    for (const auto& e : AcDbObjectState::entries(dict).list) {
      if (!ownedEntry(e, dict)) continue;
      hjson::Value child;
      if (!objectEntry(e.id, &child)) return false;
      entries.set(std::string(e.name()), std::move(child));
    }
    out->set("entries", std::move(entries));
  }
  canonicalOrder(out);
  return true;
}

bool Writer::objectEntry(AcDbObjectId id, hjson::Value* out) {
  AcDbObject* o = objectOf(id);
  const char* type = "object";
  if (o->isA() == AcDbDictionary::desc()) type = "dictionary";
  else if (o->isA() == AcDbXrecord::desc()) type = "xrecord";
  else if (const AcDbProxyObject* p = AcDbProxyObject::cast(o))
    type = AcDbObjectState::proxyData(p).className.empty() ? "proxyObject" : "object";
  else if (AcDbEntity::cast(o)) return fail(o, "an entity cannot be saved as a dictionary entry");
  return entryOf(o, type, out);
}

bool Writer::table(AcDbObjectId tableId, hjson::Value* out) {
  *out = hjson::Value::array();
  const AcDbSymbolTable* t = AcDbSymbolTable::cast(objectOf(tableId));
  if (!t) return true;
  for (AcDbObjectId id : AcDbObjectState::records(t).order) {
    AcDbObject* record = objectOf(id);
    if (!record) continue;
    hjson::Value entry;
    if (!entryOf(record, nullptr, &entry)) return false;
    out->append(std::move(entry));
  }
  return true;
}

// The blocks, each with its "entities" streamed one entity at a time.
bool Writer::blocks(int level) {
  const AcDbSymbolTable* t = AcDbSymbolTable::cast(objectOf(mDb->data()->blockTable));
  bool firstBlock = true;
  for (AcDbObjectId id : t ? AcDbObjectState::records(t).order : std::vector<AcDbObjectId>()) {
    AcDbObject* record = objectOf(id);
    if (!record) continue;
    hjson::Value entry;
    if (!entryOf(record, nullptr, &entry)) return false;
    mOut->append(firstBlock ? "[\n" : ",\n");
    firstBlock = false;
    indent(level + 1);
    openEntry(entry, level + 1);
    key("entities", level + 2, entry.members().empty());
    bool firstEntity = true;
    for (AcDbObjectId eid : AcDbObjectState::entities(AcDbBlockTableRecord::cast(record)).ids) {
      AcDbEntity* e = AcDbEntity::cast(objectOf(eid));
      if (!e) continue;
      const char* type = entityTypeName(e);
      if (!type) return fail(e, std::string("no file type for entities of class ") + e->isA()->name());
      hjson::Value child;
      if (!entryOf(e, type, &child)) return false;
      mOut->append(firstEntity ? "[\n" : ",\n");
      firstEntity = false;
      indent(level + 3);
      value(child, level + 3);
    }
    closeStreamed(firstEntity, "[]", level + 2);
    closeLine('}', level + 1);
  }
  closeStreamed(firstBlock, "[]", level);
  return true;
}

// The named objects dictionary, its entries streamed one at a time.
bool Writer::namedObjects(int level) {
  AcDbObject* named = objectOf(mDb->data()->namedObjects);
  hjson::Value entry;
  if (!entryOf(named, nullptr, &entry, false)) return false;
  openEntry(entry, level);
  key("entries", level + 1, entry.members().empty());
  bool first = true;
  if (const AcDbDictionary* dict = AcDbDictionary::cast(named)) {
    for (const auto& e : AcDbObjectState::entries(dict).list) {
      if (!ownedEntry(e, dict)) continue;
      hjson::Value child;
      if (!objectEntry(e.id, &child)) return false;
      if (first) mOut->push_back('{');
      key(std::string(e.name()), level + 2, first);
      first = false;
      value(child, level + 2);
    }
  }
  closeStreamed(first, "{}", level + 1);
  closeLine('}', level);
  return true;
}

bool Writer::write() {
  AcDbDatabaseData* d = mDb->data();
  mOut->push_back('{');
  key("tilemode", 1, true);
  value(hjson::Value::number(d->tilemode ? 1 : 0), 1);
  hjson::Value vars = hjson::Value::object();
  for (const std::string& name : d->sysvarOrder) {
    const SysVar& v = d->sysvars.at(name);
    vars.set(name, v.isString ? hjson::Value::string(v.text) : hjson::Value::number(v.value));
  }
  key("sysvars", 1, false);
  value(vars, 1);
  hjson::Value list;
  if (!table(d->layerTable, &list)) return false;
  key("layers", 1, false);
  value(list, 1);
  if (!table(d->linetypeTable, &list)) return false;
  key("linetypes", 1, false);
  value(list, 1);
  key("blocks", 1, false);
  if (!blocks(1)) return false;
  if (objectOf(d->namedObjects)) {
    key("namedObjects", 1, false);
    if (!namedObjects(1)) return false;
  }
  if (d->hasAssembly) {
    key("assembly", 1, false);
    value(d->assembly, 1);
  }
  mOut->append("\n}\n");
  return true;
}

}  // namespace

bool writeDrawingText(AcDbDatabase* db, std::string* text, std::string* error) {
  if (!db) {
    if (error) *error = "no drawing";
    return false;
  }
  std::string out;
  drawingfile::TextSink sink(&out);
  Writer writer(db, &sink);
  if (!writer.write()) {
    if (error) *error = writer.error();
    return false;
  }
  text->swap(out);
  return true;
}

const hjson::Value* drawingAssembly(const AcDbDatabase* db) {
  return db && db->data()->hasAssembly ? &db->data()->assembly : nullptr;
}

bool writeDrawingFile(AcDbDatabase* db, const std::string& path, std::string* error) {
  if (!db) {
    if (error) *error = path + ": no drawing";
    return false;
  }
  // Written into a temporary beside the file and renamed over it when whole.
  drawingfile::FileReplacement file;
  std::string why;
  if (!file.begin(path, &why)) {
    if (error) *error = path + ": " + why;
    return false;
  }
  drawingfile::TextSink sink(&file, &why);
  Writer writer(db, &sink);
  if (!writer.write()) {
    if (error) *error = path + ": " + writer.error();
    return false;
  }
  if (!sink.finish() || !file.commit(&why)) {
    if (error) *error = path + ": " + why;
    return false;
  }
  return true;
}

}  // namespace hostdb
