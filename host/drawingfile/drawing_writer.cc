// Saving the drawing file in the form it is read: every object opened for read,
// filed out through its class's dwgOutFields and closed, in the drawing's order.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string_view>

#include "acdb15/database_data.h"
#include "acdb15/dictionary_entries.h"
#include "acdb15/drawing_filer.h"
#include "acdb15/entity_types.h"
#include "acdb15/entry_text.h"
#include "acdb15/object_state.h"
#include "acdb15/open_rules.h"
#include "acdb15/proxy_data.h"
#include "acdb15/symbol_tables.h"
#include "acdb15/xrecord.h"
#include "acrx15/class_events.h"
#include "acrx15/module_code.h"
#include "acutads.h"
#include "drawingfile/drawing_file.h"
#include "drawingfile/text_sink.h"
#include "fileio/file_replacement.h"

namespace hostdb {
namespace {

bool ownedEntry(const AcDbObjectState::DictEntries::Entry& e, const AcDbDictionary* dict) {
  AcDbObject* o = objectOf(e.id);
  return !e.removed && o && AcDbObjectState::owner(o) == dict->objectId();
}

template <size_t N>
void literal(TextBuffer* out, const char (&text)[N]) {
  out->append(text, N - 1);
}

// Writes the drawing's text as it goes, one entry at a time: each object's
// members are filed into the entry's text, and the entries nested in it (its
// extension dictionary, a dictionary's entries, a block's entities) are written
// out in their place as they come, so that the text is held only in the sink's
// pieces and nothing is allocated per entry once the buffers are warm.
class Writer {
 public:
  Writer(AcDbDatabase* db, drawingfile::TextSink* out) : mDb(db), mSink(out), mOut(&out->text()) {}
  bool write();
  const std::string& error() const { return mError; }

 private:
  bool fail(const AcDbObject* o, const std::string& what) {
    if (mError.empty()) mError = (o && stubOf(o) ? "handle " + handleText(o) + ": " : "") + what;
    return false;
  }
  // The entry of one object, its braces at level; type null for table records
  // and the named objects. A block record's entities follow its other members.
  bool entryOf(AcDbObject* o, const char* type, int level, bool withEntities = false);
  bool objectEntry(AcDbObjectId id, int level);
  bool entities(const AcDbBlockTableRecord* block, int level);
  bool table(AcDbObjectId tableId, int level);
  bool blocks(int level);
  void sysvars(int level);
  // A member of the top level; the first one starts the file.
  void topMember(const char* key, size_t size, bool first);

  AcDbDatabase* mDb;
  drawingfile::TextSink* mSink;
  TextBuffer* mOut;
  EntryText mText;
  std::string mError;
};

bool Writer::entryOf(AcDbObject* o, const char* type, int level, bool withEntities) {
  mText.open(level);
  AcRxClass* cls = o->isA();
  if (type) EntryText::quoted(type, std::strlen(type), &mText.namedMember("type", 4));
  bool moduleClass = type && std::strcmp(type, "object") == 0 && !AcDbProxyObject::cast(o);
  if (moduleClass) {
    EntryText::quoted(cls->name(), std::strlen(cls->name()), &mText.namedMember("class", 5));
    if (cls->appName())
      EntryText::quoted(cls->appName(), std::strlen(cls->appName()), &mText.namedMember("application", 11));
  }
  char handle[17] = "";
  if (AcDbStub* stub = stubOf(o)) stub->handle.getIntoAsciiBuffer(handle, sizeof handle);
  EntryText::quoted(handle, std::strlen(handle), &mText.namedMember("handle", 6));
  DrawingFiler filer(mDb, &mText, o);
  Acad::ErrorStatus es = Acad::eOk;
  {
    HostReadOpen open(o);
    // A module's class writes itself; an exception leaving it fails the save.
    std::string thrown;
    if (!moduleClass)
      es = o->dwgOutFields(&filer);
    else if (!hostrx::callModuleCode(
                 hostrx::classOwner(cls), std::string(cls->name()) + "::dwgOutFields",
                 [&] { es = o->dwgOutFields(&filer); }, &thrown))
      return fail(o, std::string(cls->name()) + " could not be saved: its dwgOutFields (module " +
                         hostrx::moduleNameOf(hostrx::classOwner(cls)) + "): " + thrown);
  }
  // A field the file cannot hold as it is (an id of the wrong kind) stops the save.
  if (!filer.error().empty()) return fail(nullptr, filer.error());
  if (es != Acad::eOk)
    return fail(o, std::string(cls->name()) + " could not be saved: " + acadErrorStatusText(es));
  mText.putFields();
  mText.writeHead(mOut);
  // An object is written only under its owner, so that no handle is written twice.
  AcDbObject* extDict = objectOf(AcDbObjectState::extensionDictionary(o));
  if (extDict && AcDbObjectState::owner(extDict) == o->objectId()) {
    mText.streamMember("extensionDictionary", 19, mOut);
    if (!entryOf(extDict, "dictionary", mText.valueLevel())) return false;
  }
  mText.writeTail(mOut);
  if (const AcDbDictionary* dict = AcDbDictionary::cast(o)) {
    mText.streamMember("entries", 7, mOut);
    int inner = mText.valueLevel() + 1;
    bool first = true;
    for (const auto& e : AcDbObjectState::entries(dict).list) {
      if (!ownedEntry(e, dict)) continue;
      if (first) mOut->push_back('{');
      EntryText::lineItem(first, inner, mOut);
      first = false;
      std::string_view name = e.name();
      EntryText::quoted(name.data(), name.size(), mOut);
      literal(mOut, ": ");
      if (!objectEntry(e.id, inner)) return false;
      mSink->spill();
    }
    if (first) literal(mOut, "{}");
    else EntryText::closeLine('}', inner - 1, mOut);
  }
  if (withEntities) {
    mText.streamMember("entities", 8, mOut);
    if (!entities(AcDbBlockTableRecord::cast(o), mText.valueLevel())) return false;
  }
  mText.close(mOut);
  return true;
}

bool Writer::objectEntry(AcDbObjectId id, int level) {
  AcDbObject* o = objectOf(id);
  const char* type = "object";
  if (o->isA() == AcDbDictionary::desc()) type = "dictionary";
  else if (o->isA() == AcDbXrecord::desc()) type = "xrecord";
  else if (const AcDbProxyObject* p = AcDbProxyObject::cast(o))
    type = !AcDbObjectState::proxyData(p).className ? "proxyObject" : "object";
  else if (AcDbEntity::cast(o)) return fail(o, "an entity cannot be saved as a dictionary entry");
  return entryOf(o, type, level);
}

// A block's entities, a list at level, one entity at a time.
bool Writer::entities(const AcDbBlockTableRecord* block, int level) {
  bool first = true;
  for (AcDbObjectId eid : AcDbObjectState::entities(block).ids) {
    AcDbEntity* e = AcDbEntity::cast(objectOf(eid));
    if (!e) continue;
    const char* type = entityTypeName(e);
    if (!type) return fail(e, std::string("no file type for entities of class ") + e->isA()->name());
    if (first) mOut->push_back('[');
    EntryText::lineItem(first, level + 1, mOut);
    first = false;
    if (!entryOf(e, type, level + 1)) return false;
    mSink->spill();
  }
  if (first) literal(mOut, "[]");
  else EntryText::closeLine(']', level, mOut);
  return true;
}

bool Writer::table(AcDbObjectId tableId, int level) {
  const AcDbSymbolTable* t = AcDbSymbolTable::cast(objectOf(tableId));
  bool first = true;
  if (t) {
    for (AcDbObjectId id : AcDbObjectState::records(t).order) {
      AcDbObject* record = objectOf(id);
      if (!record) continue;
      if (first) mOut->push_back('[');
      EntryText::lineItem(first, level + 1, mOut);
      first = false;
      if (!entryOf(record, nullptr, level + 1)) return false;
      mSink->spill();
    }
  }
  if (first) literal(mOut, "[]");
  else EntryText::closeLine(']', level, mOut);
  return true;
}

// The blocks, each with its entities after its other members.
bool Writer::blocks(int level) {
  const AcDbSymbolTable* t = AcDbSymbolTable::cast(objectOf(mDb->data()->blockTable));
  bool first = true;
  if (t) {
    for (AcDbObjectId id : AcDbObjectState::records(t).order) {
      AcDbObject* record = objectOf(id);
      if (!record) continue;
      if (first) mOut->push_back('[');
      EntryText::lineItem(first, level + 1, mOut);
      first = false;
      if (!entryOf(record, nullptr, level + 1, true)) return false;
    }
  }
  if (first) literal(mOut, "[]");
  else EntryText::closeLine(']', level, mOut);
  return true;
}

void Writer::sysvars(int level) {
  AcDbDatabaseData* d = mDb->data();
  bool first = true;
  for (const std::string& name : d->sysvarOrder) {
    const SysVar& v = d->sysvars.at(name);
    if (first) mOut->push_back('{');
    EntryText::lineItem(first, level + 1, mOut);
    first = false;
    EntryText::quoted(name, mOut);
    literal(mOut, ": ");
    if (v.isString) EntryText::quoted(v.text, mOut);
    else EntryText::number(v.value, mOut);
  }
  if (first) literal(mOut, "{}");
  else EntryText::closeLine('}', level, mOut);
}

void Writer::topMember(const char* key, size_t size, bool first) {
  if (first) mOut->push_back('{');
  EntryText::lineItem(first, 1, mOut);
  EntryText::quoted(key, size, mOut);
  literal(mOut, ": ");
}

bool Writer::write() {
  AcDbDatabaseData* d = mDb->data();
  struct Saving {
    AcDbDatabaseData* d;
    ~Saving() { d->saving = false; }
  } saving{d};
  d->saving = true;
  topMember("tilemode", 8, true);
  EntryText::number(d->tilemode ? 1 : 0, mOut);
  topMember("sysvars", 7, false);
  sysvars(1);
  topMember("layers", 6, false);
  if (!table(d->layerTable, 1)) return false;
  topMember("linetypes", 9, false);
  if (!table(d->linetypeTable, 1)) return false;
  topMember("blocks", 6, false);
  if (!blocks(1)) return false;
  if (AcDbObject* named = objectOf(d->namedObjects)) {
    topMember("namedObjects", 12, false);
    if (!entryOf(named, nullptr, 1)) return false;
  }
  if (d->hasAssembly) {
    topMember("assembly", 8, false);
    std::string& text = mText.scratch();
    text.clear();
    hjson::appendText(d->assembly, 1, &text);
    mOut->append(text);
  }
  literal(mOut, "\n}\n");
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
  sink.finish();
  text->swap(out);
  return true;
}

const hjson::Value* drawingAssembly(const AcDbDatabase* db) {
  return db && db->data()->hasAssembly ? &db->data()->assembly : nullptr;
}

bool writeDrawingFile(AcDbDatabase* db, const std::string& path, std::string* error,
                      std::string* warning) {
  if (warning) warning->clear();
  if (!db) {
    if (error) *error = path + ": no drawing";
    return false;
  }
  // Written into a temporary beside the file and renamed over it when whole.
  fileio::FileReplacement file;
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
  std::string unsynced;
  if (!sink.finish() || !file.commit(&why, &unsynced)) {
    if (error) *error = path + ": " + why;
    return false;
  }
  if (warning && !unsynced.empty()) *warning = path + ": " + unsynced;
  return true;
}

}  // namespace hostdb
