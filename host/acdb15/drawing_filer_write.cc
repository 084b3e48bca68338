// The drawing file's filer, writing: named items into their members of the entry,
// the rest into its "fields" list. A save writes text as it goes; the tree form
// keeps what an object leaves to its proxy.
#include <cstring>

#include "acdb15/database_data.h"
#include "acdb15/drawing_values.h"
#include "acdb15/drawing_filer.h"
#include "acdb15/filer_copies.h"
#include "acdb15/entry_text.h"
#include "acdb15/text_buffer.h"
#include "acdb15/object_state.h"
#include "acdb15/symbol_tables.h"
#include "acdb15/xdata.h"

namespace hostdb {
namespace {

void appendText(TextBuffer* out, const char* text) { out->append(text, std::strlen(text)); }

void appendHandle(AcDbHandle h, TextBuffer* out) {
  // Sixteen hexadecimal digits and the terminating zero.
  char buffer[17];
  h.getIntoAsciiBuffer(buffer, sizeof buffer);
  EntryText::quoted(buffer, std::strlen(buffer), out);
}

}  // namespace

// Sets mText alone, as the constructor below sets mOut alone; the write methods choose their form
// by which one is there. mIn stays null, so reading() is false. The target is not owned and must
// outlive the filer.
DrawingFiler::DrawingFiler(AcDbDatabase* db, EntryText* text, const AcDbObject* subject)
    : mText(text), mDb(db), mSubject(subject) {}

DrawingFiler::DrawingFiler(AcDbDatabase* db, hjson::Value* entry, const AcDbObject* subject)
    : mOut(entry), mDb(db), mSubject(subject) {}

// A null result tells the caller to build a value and hand it to put instead. Call this only once
// the item is certain to be written, because it asks the entry text for the item's place.
TextBuffer* DrawingFiler::textFor(const Pending& p, bool plain) {
  if (!mText) return nullptr;
  return p.name ? &mText->namedMember(p.name, p.size) : &mText->item(plain);
}

// Named values go straight into the entry. Unnamed ones gather in mFields, which the caller has to
// fetch through fields() and store itself.
void DrawingFiler::put(const Pending& p, hjson::Value v) {
  if (!mOut) return;
  if (p.name) mOut->set(p.name, std::move(v));
  else mFields.append(std::move(v));
}

Acad::ErrorStatus DrawingFiler::writeBool(bool value) {
  // Each write method takes the pending name first, even if it then writes nothing; otherwise the
  // name of an omitted item would pass to the next one.
  Pending p = take();
  // An omitted flag is an absent field when read back, and the object then keeps the value it was
  // constructed with. That value must therefore agree with the omitted one.
  if ((p.kind == Field::kOmitIfFalse && !value) || (p.kind == Field::kOmitIfTrue && value))
    return mStatus;
  if (TextBuffer* t = textFor(p, true)) appendText(t, value ? "true" : "false");
  else put(p, hjson::Value::boolean(value));
  return mStatus;
}

// Both integer widths come here, so a default is compared the same way for each. With kOmitIfEqual
// and a default of 7, the value 7 writes nothing and 8 is written.
Acad::ErrorStatus DrawingFiler::writeInteger(Adesk::Int32 value) {
  Pending p = take();
  if (p.kind == Field::kOmitIfEqual && value == p.defaultValue) return mStatus;
  // Written as the number it reads back as (a double), in the same form.
  if (TextBuffer* t = textFor(p, true)) EntryText::number(value, t);
  else put(p, hjson::Value::number(value));
  return mStatus;
}

Acad::ErrorStatus DrawingFiler::writeInt16(Adesk::Int16 value) { return writeInteger(value); }
Acad::ErrorStatus DrawingFiler::writeInt32(Adesk::Int32 value) { return writeInteger(value); }

bool DrawingFiler::refuseWrite(const Pending& p, const std::string& fault) {
  if (fault.empty()) return false;
  // The file would hold it as null or as bytes that its reader refuses.
  fail(nullptr, itemName(p) + " cannot be saved: " + fault);
  return true;
}

Acad::ErrorStatus DrawingFiler::writeDouble(double value) {
  Pending p = take();
  if (refuseWrite(p, numberFault(value))) return mStatus;
  if (TextBuffer* t = textFor(p, true)) EntryText::number(value, t);
  else put(p, hjson::Value::number(value));
  return mStatus;
}

Acad::ErrorStatus DrawingFiler::writeString(const char* value) {
  Pending p = take();
  if (writesGivenBack(value, mSubject)) {
    failWith((mSubject ? describe(mSubject) + ": " : std::string()) + "writeString of a text " +
             "the module already gave back");
    return mStatus;
  }
  if (!value) value = "";
  if (refuseWrite(p, textFault(value))) return mStatus;
  if (TextBuffer* t = textFor(p, true)) EntryText::quoted(value, std::strlen(value), t);
  else put(p, hjson::Value::string(value));
  return mStatus;
}

Acad::ErrorStatus DrawingFiler::writePoint3d(const AcGePoint3d& value) {
  Pending p = take();
  const double xyz[3] = {value.x, value.y, value.z};
  if (refuseWrite(p, pointFault(xyz))) return mStatus;
  if (TextBuffer* t = textFor(p, false)) {
    t->push_back('[');
    EntryText::number(value.x, t);
    t->append(", ", 2);
    EntryText::number(value.y, t);
    t->append(", ", 2);
    EntryText::number(value.z, t);
    t->push_back(']');
    return mStatus;
  }
  hjson::Value v = hjson::Value::array();
  v.append(hjson::Value::number(value.x));
  v.append(hjson::Value::number(value.y));
  v.append(hjson::Value::number(value.z));
  put(p, std::move(v));
  return mStatus;
}

Acad::ErrorStatus DrawingFiler::writeId(const AcDbObjectId& id) {
  Pending p = take();
  if (p.kind == Field::kStructural) return mStatus;
  if (!id.isNull() && id.database() != mDb) {
    fail(nullptr, itemName(p) + (id.database() ? " refers to an object of another drawing"
                                                : " refers to an object of a deleted drawing"));
    return mStatus;
  }
  if (p.kind == Field::kLayer || p.kind == Field::kLinetype || p.kind == Field::kBlock) {
    if (id.isNull()) return mStatus;  // read back as the default
    // The file names the record; an id of anything but a record of the right
    // table would be saved as another name or lost.
    const AcDbSymbolTableRecord* rec = AcDbSymbolTableRecord::cast(objectOf(id));
    AcDbDatabaseData* d = mDb->data();
    AcDbObjectId table = p.kind == Field::kLayer      ? d->layerTable
                         : p.kind == Field::kLinetype ? d->linetypeTable
                                                      : d->blockTable;
    if (!rec || AcDbObjectState::owner(rec) != table) {
      fail(nullptr, itemName(p) + " is handle " + handleText(id.handle()) + ", which is no " +
                        recordKindName(p.kind));
      return mStatus;
    }
    if (TextBuffer* t = textFor(p, true)) EntryText::quoted(AcDbObjectState::name(rec), t);
    else put(p, hjson::Value::string(AcDbObjectState::name(rec)));
    return mStatus;
  }
  if (id.isNull()) {
    if (p.name) return mStatus;
    if (TextBuffer* t = textFor(p, true)) appendText(t, "null");
    else put(p, hjson::Value::null());
    return mStatus;
  }
  if (TextBuffer* t = textFor(p, true)) appendHandle(id.handle(), t);
  else put(p, hjson::Value::string(handleText(id.handle())));
  return mStatus;
}

Acad::ErrorStatus DrawingFiler::writeHardOwnershipId(const AcDbObjectId& id) { return writeId(id); }
Acad::ErrorStatus DrawingFiler::writeSoftPointerId(const AcDbObjectId& id) { return writeId(id); }

void DrawingFiler::putValue(const char* name, const hjson::Value& value) {
  putValue(name, std::strlen(name), value);
}

void DrawingFiler::putValue(const std::string& name, const hjson::Value& value) {
  putValue(name.data(), name.size(), value);
}

void DrawingFiler::putValue(const char* name, size_t size, const hjson::Value& value) {
  // The value brings its own name, so a name still pending is dropped rather than left for the
  // next item.
  take();
  if (mText) {
    // Through the value's own text, in a string the entry text keeps for the next.
    std::string& text = mText->scratch();
    // The scratch string still holds the text of its last use.
    text.clear();
    hjson::appendText(value, mText->valueLevel(), &text);
    mText->member(name, size).append(text);
  } else if (mOut) {
    mOut->set(std::string(name, size), value);
  }
}

// The tree form converts the data with xdataToJson, while the text form lays out the same list by
// hand. The two must agree, so a change to one needs the same change in the other.
void DrawingFiler::putXData(const char* name, const XData& data) {
  take();
  if (!mText) {
    if (mOut) mOut->set(name, xdataToJson(data));
    return;
  }
  // As the list of pairs is written as a value: one pair a line; a pair that
  // holds a point has its two items on lines of their own.
  int level = mText->valueLevel();
  TextBuffer& out = mText->namedMember(name, std::strlen(name));
  // An empty list stays on one line, with no line break between the brackets.
  if (data.empty()) {
    out.append("[]", 2);
    return;
  }
  out.push_back('[');
  for (size_t i = 0; i < data.size(); ++i) {
    const XDataItem& item = data[i];
    // The first item gets different treatment from those after it, so lineItem is told which it
    // is. Pairs stand one level deeper than the list, and the parts of a point pair one deeper
    // still.
    EntryText::lineItem(i == 0, level + 1, &out);
    out.push_back('[');
    bool point = item.kind == XDataItem::kPoint;
    if (point) EntryText::lineItem(true, level + 2, &out);
    EntryText::number(item.code, &out);
    if (point) EntryText::lineItem(false, level + 2, &out);
    else out.append(", ", 2);
    switch (item.kind) {
      case XDataItem::kString: EntryText::quoted(item.text, &out); break;
      case XDataItem::kReal: EntryText::number(item.point[0], &out); break;
      case XDataItem::kShort:
      // Both integer kinds share one member and are written alike; the group code written before
      // them is what tells them apart.
      case XDataItem::kLong: EntryText::number(item.integer, &out); break;
      case XDataItem::kPoint:
        out.push_back('[');
        for (int k = 0; k < 3; ++k) {
          if (k) out.append(", ", 2);
          EntryText::number(item.point[k], &out);
        }
        out.push_back(']');
        break;
    }
    if (point) EntryText::closeLine(']', level + 1, &out);
    else out.push_back(']');
  }
  EntryText::closeLine(']', level, &out);
}

// Starts a list that is then filled entry by entry and closed with endEntries. The list's state is
// held in single members, so one filer can have just one list open at a time. After a false result
// mList is not set, and the other list methods must not be called.
bool DrawingFiler::beginEntries(const char* name, size_t size) {
  take();
  if (!mText) return false;
  mList = &mText->namedMember(name, size);
  mListLevel = mText->valueLevel();
  mListEmpty = true;
  return true;
}

void DrawingFiler::beginEntry() {
  // The opening bracket waits for the first entry, so that endEntries can write a list without
  // entries as "[]".
  if (mListEmpty) mList->push_back('[');
  EntryText::lineItem(mListEmpty, mListLevel + 1, mList);
  mListEmpty = false;
  // From here to endEntry the items filed belong to the inner entry, one level deeper than the
  // list.
  mText->open(mListLevel + 1);
}

// The list receives the entry's text only now. The unnamed items are put in first, so that they
// are part of the entry before its head and tail are written and it is closed.
void DrawingFiler::endEntry() {
  mText->putFields();
  mText->writeHead(mList);
  mText->writeTail(mList);
  mText->close(mList);
}

// Opens an entry as beginEntry does, but must be paired with endEntryAsFiled, which writes the
// members one by one instead of as a head and a tail.
void DrawingFiler::beginEntryAsFiled() {
  if (mListEmpty) mList->push_back('[');
  EntryText::lineItem(mListEmpty, mListLevel + 1, mList);
  mListEmpty = false;
  mText->openAsFiled(mListLevel + 1);
}

// The keys select as well as order. With a, b and c filed and the keys c, a and x, the entry holds
// c and then a: b is left out because no key names it, and x is skipped because nothing was filed
// under it.
void DrawingFiler::endEntryAsFiled(const std::vector<std::string>* keys) {
  mText->writeOpening(mList);
  if (keys) {
    for (const std::string& key : *keys) {
      int i = mText->findFiled(key.data(), key.size());
      if (i >= 0) mText->writeFiled(static_cast<size_t>(i), mList);
    }
  } else {
    for (size_t i = 0; i < mText->filedCount(); ++i) mText->writeFiled(i, mList);
  }
  mText->close(mList);
}

// A complete entry in one call, with no begin or end around it. It may stand between entries filed
// the other ways, since all of them share mListEmpty.
void DrawingFiler::putEntryValue(const hjson::Value& value) {
  if (mListEmpty) mList->push_back('[');
  EntryText::lineItem(mListEmpty, mListLevel + 1, mList);
  mListEmpty = false;
  std::string& text = mText->scratch();
  // The same string serves putValue, so nothing may be kept in it between calls.
  text.clear();
  hjson::appendText(value, mListLevel + 1, &text);
  mList->append(text);
}

void DrawingFiler::endEntries() {
  // Still empty means that no opening bracket was written, so both are written here.
  if (mListEmpty) mList->append("[]", 2);
  else EntryText::closeLine(']', mListLevel, mList);
  mList = nullptr;
}

}  // namespace hostdb
