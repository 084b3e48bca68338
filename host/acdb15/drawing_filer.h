// The filer of the drawing file. Objects file their data item by item; a built-in
// class names each item first (fileField), so that it lands in its named field
// of the object's entry, while the items of a module's class, which are not
// named, go into the entry's "fields" list in order. Other filers ignore the
// names. Stand-in only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include "dbfiler.h"
#include "gevec3d.h"
#include "json/json.h"
#include "json/node.h"

class AcDbDatabase;
class AcDbObject;

namespace hostdb {

class EntryText;
struct PremadeGraphics;
class TextBuffer;
struct XDataItem;

enum class Field {
  kPlain,
  kOmitIfFalse,     // a flag written only when set ("erased", "locked")
  kOmitIfTrue,      // a flag written only when cleared ("visible")
  kOmitIfEqual,     // an integer written only when it differs from a default
  kColor,           // a colour index, 0 to 256
  kLayer,           // an id filed as the name of a layer, linetype or block
  kLinetype,
  kBlock,
  kNonZeroVector,   // a normal
  kNonZeroScale,    // scale factors
  kStructural,      // written by the file's own structure, not as a field
};

// What the file's reader lends the filers while it reads a drawing: the naming of
// a value's place, and a note of the record names that entries use before the
// record is read (the reader resolves them at the end of the file).
class FileReadHooks {
 public:
  virtual ~FileReadHooks() = default;
  virtual std::string placeOf(uint64_t offset) = 0;  // "line L, column C"
  // False when names must be resolved at once (no file is being read).
  virtual bool deferName(const AcDbObject* subject, Field kind, const std::string& name,
                         uint64_t offset) = 0;
  // A proxy whose graphics name records of deferred names: its names are looked
  // up after those of the entries.
  virtual void resolveGraphicsLater(const AcDbObject* proxy) {}
  // The graphics made ahead for this "graphics" list of the entry being read, or
  // null: the proxy makes them itself.
  virtual const PremadeGraphics* premadeGraphics(const hjson::Node& list) { return nullptr; }
};
// The hooks of the read in progress on this thread, for its lifetime.
class FileReadScope {
 public:
  explicit FileReadScope(FileReadHooks* hooks);
  ~FileReadScope();
  static FileReadHooks* current();  // null when no file is being read
  FileReadScope(const FileReadScope&) = delete;
  FileReadScope& operator=(const FileReadScope&) = delete;

 private:
  FileReadHooks* mPrevious;
};
// "line L, column C: " for a value read from the file being read, else "".
std::string placeText(const hjson::Node* v);

// Names the next item filed (drawing-file filer only); the name is a literal,
// whose length the writer takes from its type.
inline void fileField(AcDbDwgFiler* filer, const char* name, size_t size, Field kind,
                      int defaultValue);
template <size_t N>
inline void fileField(AcDbDwgFiler* filer, const char (&name)[N], Field kind = Field::kPlain,
                      int defaultValue = 0) {
  fileField(filer, name, N - 1, kind, defaultValue);
}

// A record name that a filer reading apart from any database met (below).
struct DetachedName {
  Field kind;
  std::string name;
};

class DrawingFiler final : public AcDbDwgFiler {
 public:
  // Reads from entry.
  DrawingFiler(AcDbDatabase* db, const hjson::Node* entry, const AcDbObject* subject);
  // Reads from entry apart from any database, on any thread: each record name read
  // is appended to *names and read as a stand-in id, the name's number there plus
  // one, for the caller to look up; an id given by handle is refused.
  DrawingFiler(const hjson::Node* entry, const AcDbObject* subject,
               std::vector<DetachedName>* names);

  Acad::ErrorStatus filerStatus() const override;
  AcDb::FilerType filerType() const override { return AcDb::kFileFiler; }
  void setFilerStatus(Acad::ErrorStatus status) override { mStatus = status; }
  void resetFilerStatus() override { mStatus = Acad::eOk; }

  Acad::ErrorStatus readBool(bool* value) override;
  Acad::ErrorStatus readInt16(Adesk::Int16* value) override;
  Acad::ErrorStatus readInt32(Adesk::Int32* value) override;
  Acad::ErrorStatus readDouble(double* value) override;
  Acad::ErrorStatus readString(char** value) override;
  Acad::ErrorStatus readPoint3d(AcGePoint3d* value) override;
  Acad::ErrorStatus readHardOwnershipId(AcDbObjectId* id) override;
  Acad::ErrorStatus readSoftPointerId(AcDbObjectId* id) override;

  void nameNext(const char* name, size_t size, Field kind, int defaultValue);
  bool reading() const { return mIn != nullptr; }
  AcDbDatabase* database() const { return mDb; }
  const hjson::Node* getValue(std::string_view name) const;  // null when absent
  const hjson::Node* entry() const { return mIn; }       // reading: the whole entry
  // Records the first error, with the place of the value at fault; false.
  bool fail(const hjson::Node* where, const std::string& what);
  // Records an error that already says where it is.
  void failWith(const std::string& message);
  const std::string& error() const { return mError; }

  // ---- Writing ----
  // Writes the items as text into the entry that text has open (a save).
  DrawingFiler(AcDbDatabase* db, EntryText* text, const AcDbObject* subject);
  // Writes into entry, an object value (what an object leaves to its proxy).
  DrawingFiler(AcDbDatabase* db, hjson::Value* entry, const AcDbObject* subject);

  Acad::ErrorStatus writeBool(bool value) override;
  Acad::ErrorStatus writeInt16(Adesk::Int16 value) override;
  Acad::ErrorStatus writeInt32(Adesk::Int32 value) override;
  Acad::ErrorStatus writeDouble(double value) override;
  Acad::ErrorStatus writeString(const char* value) override;
  Acad::ErrorStatus writePoint3d(const AcGePoint3d& value) override;
  Acad::ErrorStatus writeHardOwnershipId(const AcDbObjectId& id) override;
  Acad::ErrorStatus writeSoftPointerId(const AcDbObjectId& id) override;

  // Values that only this filer carries (graphics, kept data).
  void putValue(const char* name, const hjson::Value& value);
  void putValue(const std::string& name, const hjson::Value& value);
  // A list of group-coded values (extended data, an xrecord's data).
  void putXData(const char* name, const std::vector<XDataItem>& data);
  // Writing text: a member that lists entries (edges, graphics), each filed
  // through this filer between beginEntry and endEntry. False when writing a
  // tree: the caller puts the list as a value.
  bool beginEntries(const char* name, size_t size);
  void beginEntry();
  void endEntry();
  void endEntries();
  // An entry of that list whose members keep the order they are filed in, filed
  // through any filer on text(); endEntryAsFiled writes the members of keys, in
  // that order, or all of them when keys is null.
  void beginEntryAsFiled();
  void endEntryAsFiled(const std::vector<std::string>* keys);
  EntryText* text() const { return mText; }
  // An entry of that list given as a value.
  void putEntryValue(const hjson::Value& value);
  // Writing a tree: the unnamed items, for the entry's "fields" list.
  hjson::Value& fields() { return mFields; }

 private:
  struct Pending {
    const char* name = nullptr;
    size_t size = 0;  // of name
    Field kind = Field::kPlain;
    int defaultValue = 0;
  };
  // The text the next item goes into, writing text (else null): its member when
  // named, else a "fields" item (plain false for a list).
  TextBuffer* textFor(const Pending& p, bool plain);
  void put(const Pending& p, hjson::Value v);
  void putValue(const char* name, size_t size, const hjson::Value& value);
  Acad::ErrorStatus writeId(const AcDbObjectId& id);
  Acad::ErrorStatus writeInteger(Adesk::Int32 value);
  // Fails the save when fault says the value cannot be held by the file; true then.
  bool refuseWrite(const Pending& p, const std::string& fault);
  size_t mWritten = 0;  // unnamed items written, for the "field N" of a message
  hjson::Value* mOut = nullptr;
  EntryText* mText = nullptr;
  hjson::Value mFields = hjson::Value::array();
  TextBuffer* mList = nullptr;  // the member beginEntries started
  int mListLevel = 0;
  bool mListEmpty = true;

  // ---- Reading and both ----
  // The pending item's name, cleared for the next item.
  Pending take() {
    Pending p = mPending;
    mPending = Pending();
    if (!p.name && !mIn) ++mWritten;
    return p;
  }
  // The value for the next read: null when a named field is absent (the item keeps
  // its value; the status is eOk) or after an error (it is not); *pending says
  // what was asked for. Inline for named items, which are most of them.
  const hjson::Node* nextIn(Pending* pending) {
    *pending = take();
    if (mStatus != Acad::eOk || !mIn) return nullptr;
    if (!pending->name) return nextField();
    if (pending->kind == Field::kStructural) return nullptr;
    return mIn->find(std::string_view(pending->name, pending->size));
  }
  // The next item of the entry's "fields" list, for an unnamed item.
  const hjson::Node* nextField();
  // Records that the value read for p is not what it must be; the status.
  Acad::ErrorStatus refuse(const hjson::Node* v, const Pending& p, const char* what);
  std::string itemName(const Pending& p) const;
  Acad::ErrorStatus readId(AcDbObjectId* id);

  AcDbDatabase* mDb;
  std::vector<DetachedName>* mDetached = nullptr;
  const hjson::Node* mIn = nullptr;
  const AcDbObject* mSubject;
  Pending mPending;
  // Reading: the entry's "fields" list and the next of its items.
  const hjson::Node* mInFields = nullptr;
  hjson::Node::Iterator mNextField{nullptr};
  size_t mFieldIndex = 0;
  Acad::ErrorStatus mStatus = Acad::eOk;
  std::string mError;
};

// DrawingFiler is final: comparing the dynamic type is exact, and much cheaper than
// a dynamic_cast on every filed item; the filer's type first turns the other
// filers (the item tape) away without the comparison. Inline, with fileField and
// nameNext: every item that any filer files asks it.
inline DrawingFiler* drawingFiler(AcDbDwgFiler* filer) {
  return filer && filer->filerType() == AcDb::kFileFiler && typeid(*filer) == typeid(DrawingFiler)
             ? static_cast<DrawingFiler*>(filer)
             : nullptr;
}

inline void DrawingFiler::nameNext(const char* name, size_t size, Field kind, int defaultValue) {
  mPending.name = name;
  mPending.size = size;
  mPending.kind = kind;
  mPending.defaultValue = defaultValue;
}

inline void fileField(AcDbDwgFiler* filer, const char* name, size_t size, Field kind,
                      int defaultValue) {
  if (DrawingFiler* f = drawingFiler(filer)) f->nameNext(name, size, kind, defaultValue);
}

// A normal as read: kept as it is when it has unit length already, so that a
// drawing saved and read again saves to the same text; made so otherwise. Not
// zero (the reader refuses a zero normal).
AcGeVector3d normalAsRead(const AcGeVector3d& v);

// "layer", "linetype" or "block", for a message about a named record.
std::string recordKindName(Field kind);
// A text in a message: in double quotes, control characters escaped as JSON
// escapes them, so that the message stays on one line; a long text is shown by
// its first 200 bytes as escaped, then "... (N bytes)".
std::string quotedText(std::string_view text);

// Text the host hands out as a C string (names, keys, strings, extended data)
// cannot hold U+0000, which would cut it: the reader refuses such a text with this
// message, "" when the text has none.
std::string zeroFault(std::string_view text);

// A handle in the file: hexadecimal, any case, not zero.
bool parseHandle(std::string_view text, unsigned long long* value);

}  // namespace hostdb
