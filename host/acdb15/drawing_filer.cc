// The drawing file's filer: named items into named fields, the rest into "fields".
#include "acdb15/drawing_filer.h"

#include <cmath>
#include <cstdlib>
#include <cctype>
#include <cstring>

#include "acdb15/database_data.h"
#include "acdb15/fault_hooks.h"
#include "acdb15/object_state.h"
#include "acdb15/symbol_tables.h"

namespace hostdb {

namespace {
thread_local FileReadHooks* tReadHooks = nullptr;
}  // namespace

FileReadScope::FileReadScope(FileReadHooks* hooks) : mPrevious(tReadHooks) { tReadHooks = hooks; }
FileReadScope::~FileReadScope() { tReadHooks = mPrevious; }

std::string placeText(const hjson::Value* v) {
  if (!v || !v->hasPlace() || !tReadHooks) return "";
  return tReadHooks->placeOf(v->place()) + ": ";
}

void fileField(AcDbDwgFiler* filer, const char* name, Field kind, int defaultValue) {
  if (DrawingFiler* f = drawingFiler(filer)) f->nameNext(name, kind, defaultValue);
}

DrawingFiler* drawingFiler(AcDbDwgFiler* filer) { return dynamic_cast<DrawingFiler*>(filer); }

AcGeVector3d normalAsRead(const AcGeVector3d& v) {
  // Normalising again a vector of unit length may change its last digit.
  if (std::fabs(v.length() - 1.0) <= 1e-12) return v;
  return v.normal();
}

std::string recordKindName(Field kind) {
  return kind == Field::kLayer ? "layer" : kind == Field::kLinetype ? "linetype" : "block";
}

std::string quotedText(const std::string& text) {
  static const char kHex[] = "0123456789abcdef";
  // A long text is shown in part, cut where a character begins.
  constexpr size_t kShown = 200;
  size_t shown = text.size();
  if (shown > kShown) {
    shown = kShown;
    while (shown > 0 && (static_cast<unsigned char>(text[shown]) & 0xC0) == 0x80) --shown;
  }
  std::string out = "\"";
  for (unsigned char c : text.substr(0, shown)) {
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(static_cast<char>(c));
    } else if (c < 0x20 || c == 0x7f) {
      out += "\\u00";
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    } else {
      out.push_back(static_cast<char>(c));  // the reader refuses text that is not UTF-8
    }
  }
  out.push_back('"');
  if (shown < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

bool parseHandle(const std::string& text, unsigned long long* value) {
  if (text.empty() || text.size() > 16) return false;
  for (char c : text)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  *value = std::strtoull(text.c_str(), nullptr, 16);
  return *value != 0;
}

DrawingFiler::DrawingFiler(AcDbDatabase* db, hjson::Value* entry, const AcDbObject* subject)
    : mDb(db), mOut(entry), mSubject(subject) {}

DrawingFiler::DrawingFiler(AcDbDatabase* db, const hjson::Value* entry, const AcDbObject* subject)
    : mDb(db), mIn(entry), mSubject(subject) {
  mInFields = entry ? entry->find("fields") : nullptr;
}

Acad::ErrorStatus DrawingFiler::filerStatus() const {
  Acad::ErrorStatus es;
  if (statusFault("filerStatus", mSubject, &es)) return es;
  return mStatus;
}

void DrawingFiler::nameNext(const char* name, Field kind, int defaultValue) {
  mPending.name = name;
  mPending.kind = kind;
  mPending.defaultValue = defaultValue;
}

DrawingFiler::Pending DrawingFiler::take() {
  Pending p = mPending;
  mPending = Pending();
  return p;
}

bool DrawingFiler::fail(const hjson::Value* where, const std::string& what) {
  if (mStatus == Acad::eOk) mStatus = Acad::eFilerError;
  if (!mError.empty()) return false;
  std::string place = placeText(where);
  if (!place.empty()) {
    mError = place + what;
  } else if (mSubject && stubOf(mSubject)) {
    mError = "handle " + handleText(mSubject) + ": " + what;
  } else {
    mError = what;
  }
  return false;
}

void DrawingFiler::failWith(const std::string& message) {
  if (mStatus == Acad::eOk) mStatus = Acad::eFilerError;
  if (mError.empty()) mError = message;
}

std::string DrawingFiler::itemName(const Pending& p) const {
  if (p.name) return std::string("\"") + p.name + "\"";
  return "field " + std::to_string(mFieldIndex);
}

const hjson::Value* DrawingFiler::nextIn(Pending* pending) {
  *pending = take();
  if (mStatus != Acad::eOk || !mIn) return nullptr;
  if (pending->name) {
    if (pending->kind == Field::kStructural) return nullptr;
    return mIn->find(pending->name);
  }
  if (mInFields && !mInFields->isArray()) {
    fail(mInFields, "\"fields\" must be a list");
    return nullptr;
  }
  if (!mInFields || mFieldIndex >= mInFields->items().size()) {
    std::string cls = mSubject ? mSubject->isA()->name() : "the object";
    fail(mIn, "too few fields for " + cls);
    return nullptr;
  }
  return &mInFields->items()[mFieldIndex++];
}

Acad::ErrorStatus DrawingFiler::refuse(const hjson::Value* v, const Pending& p, const char* what) {
  fail(v, itemName(p) + what);
  return mStatus;
}

Acad::ErrorStatus DrawingFiler::readBool(bool* value) {
  Pending p;
  const hjson::Value* v = nextIn(&p);
  if (!v) return mStatus;
  if (!v->isBool()) return refuse(v, p, " must be true or false");
  *value = v->asBool();
  return Acad::eOk;
}

namespace {
bool integerIn(const hjson::Value& v, double low, double high, double* out) {
  if (!v.isNumber()) return false;
  double d = v.asNumber();
  if (d != std::floor(d) || d < low || d > high) return false;
  *out = d;
  return true;
}
}  // namespace

Acad::ErrorStatus DrawingFiler::readInt16(Adesk::Int16* value) {
  Pending p;
  const hjson::Value* v = nextIn(&p);
  if (!v) return mStatus;
  double d;
  if (p.kind == Field::kColor) {
    if (!integerIn(*v, 0, 256, &d))
      return refuse(v, p, " must be a colour index from 0 to 256");
  } else if (!integerIn(*v, -32768, 32767, &d)) {
    return refuse(v, p, " must be a 16-bit integer");
  }
  *value = static_cast<Adesk::Int16>(d);
  return Acad::eOk;
}

Acad::ErrorStatus DrawingFiler::readInt32(Adesk::Int32* value) {
  Pending p;
  const hjson::Value* v = nextIn(&p);
  if (!v) return mStatus;
  double d;
  if (!integerIn(*v, -2147483648.0, 2147483647.0, &d))
    return refuse(v, p, " must be a 32-bit integer");
  *value = static_cast<Adesk::Int32>(d);
  return Acad::eOk;
}

Acad::ErrorStatus DrawingFiler::readDouble(double* value) {
  Pending p;
  const hjson::Value* v = nextIn(&p);
  if (!v) return mStatus;
  if (!v->isNumber()) return refuse(v, p, " must be a number");
  *value = v->asNumber();
  return Acad::eOk;
}

Acad::ErrorStatus DrawingFiler::readString(char** value) {
  Pending p;
  const hjson::Value* v = nextIn(&p);
  if (!v) return mStatus;
  if (!v->isString()) return refuse(v, p, " must be a string");
  *value = strdup(v->asString().c_str());
  return Acad::eOk;
}

Acad::ErrorStatus DrawingFiler::readPoint3d(AcGePoint3d* value) {
  Pending p;
  const hjson::Value* v = nextIn(&p);
  if (!v) return mStatus;
  if (!v->isArray() || v->items().size() != 3 || !v->items()[0].isNumber() ||
      !v->items()[1].isNumber() || !v->items()[2].isNumber())
    return refuse(v, p, " must be a list of three numbers");
  AcGePoint3d pt(v->items()[0].asNumber(), v->items()[1].asNumber(), v->items()[2].asNumber());
  if (p.kind == Field::kNonZeroVector && pt.x == 0 && pt.y == 0 && pt.z == 0)
    return refuse(v, p, " is a zero vector");
  if (p.kind == Field::kNonZeroScale && (pt.x == 0 || pt.y == 0 || pt.z == 0))
    return refuse(v, p, " has a zero scale factor");
  *value = pt;
  return Acad::eOk;
}

Acad::ErrorStatus DrawingFiler::readId(AcDbObjectId* id) {
  Pending p;
  const hjson::Value* v = nextIn(&p);
  if (!v) return mStatus;
  if (p.kind == Field::kLayer || p.kind == Field::kLinetype || p.kind == Field::kBlock) {
    if (!v->isString()) return refuse(v, p, " must be a name");
    AcDbDatabaseData* d = mDb->data();
    AcDbObjectId table = p.kind == Field::kLayer      ? d->layerTable
                         : p.kind == Field::kLinetype ? d->linetypeTable
                                                      : d->blockTable;
    AcDbObjectId found = findRecord(table, v->asString().c_str(), true);
    if (found.isNull()) {
      // A record further on in the file: the reader puts it in at the end.
      if (tReadHooks && v->hasPlace() &&
          tReadHooks->deferName(mSubject, p.kind, v->asString(), v->place()))
        return Acad::eOk;
      return fail(v, recordKindName(p.kind) + " " + quotedText(v->asString()) + " does not exist"),
             mStatus;
    }
    *id = found;
    return Acad::eOk;
  }
  if (v->isNull()) {
    *id = AcDbObjectId::kNull;
    return Acad::eOk;
  }
  unsigned long long h;
  if (!v->isString() || !parseHandle(v->asString(), &h))
    return refuse(v, p, " must be a handle");
  mDb->getAcDbObjectId(*id, true, AcDbHandle(h));
  return Acad::eOk;
}

Acad::ErrorStatus DrawingFiler::readHardOwnershipId(AcDbObjectId* id) { return readId(id); }
Acad::ErrorStatus DrawingFiler::readSoftPointerId(AcDbObjectId* id) { return readId(id); }

void DrawingFiler::put(const Pending& p, hjson::Value v) {
  if (!mOut) return;
  if (p.name) mOut->set(p.name, std::move(v));
  else mFields.append(std::move(v));
}

Acad::ErrorStatus DrawingFiler::writeBool(bool value) {
  Pending p = take();
  if ((p.kind == Field::kOmitIfFalse && !value) || (p.kind == Field::kOmitIfTrue && value))
    return mStatus;
  put(p, hjson::Value::boolean(value));
  return mStatus;
}

Acad::ErrorStatus DrawingFiler::writeInteger(Adesk::Int32 value) {
  Pending p = take();
  if (p.kind == Field::kOmitIfEqual && value == p.defaultValue) return mStatus;
  put(p, hjson::Value::number(value));
  return mStatus;
}

Acad::ErrorStatus DrawingFiler::writeInt16(Adesk::Int16 value) { return writeInteger(value); }
Acad::ErrorStatus DrawingFiler::writeInt32(Adesk::Int32 value) { return writeInteger(value); }

Acad::ErrorStatus DrawingFiler::writeDouble(double value) {
  put(take(), hjson::Value::number(value));
  return mStatus;
}

Acad::ErrorStatus DrawingFiler::writeString(const char* value) {
  put(take(), hjson::Value::string(value ? value : ""));
  return mStatus;
}

Acad::ErrorStatus DrawingFiler::writePoint3d(const AcGePoint3d& value) {
  hjson::Value v = hjson::Value::array();
  v.append(hjson::Value::number(value.x));
  v.append(hjson::Value::number(value.y));
  v.append(hjson::Value::number(value.z));
  put(take(), std::move(v));
  return mStatus;
}

Acad::ErrorStatus DrawingFiler::writeId(const AcDbObjectId& id) {
  Pending p = take();
  if (p.kind == Field::kStructural) return mStatus;
  if (!id.isNull() && id.database() != mDb) {
    fail(nullptr, itemName(p) + " refers to an object of another drawing");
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
    put(p, hjson::Value::string(AcDbObjectState::name(rec)));
    return mStatus;
  }
  if (id.isNull()) {
    if (!p.name) put(p, hjson::Value::null());
    return mStatus;
  }
  put(p, hjson::Value::string(handleText(id.handle())));
  return mStatus;
}

Acad::ErrorStatus DrawingFiler::writeHardOwnershipId(const AcDbObjectId& id) { return writeId(id); }
Acad::ErrorStatus DrawingFiler::writeSoftPointerId(const AcDbObjectId& id) { return writeId(id); }

void DrawingFiler::putValue(const char* name, hjson::Value value) {
  take();
  if (mOut) mOut->set(name, std::move(value));
}

const hjson::Value* DrawingFiler::getValue(const char* name) const {
  return mIn ? mIn->find(name) : nullptr;
}

}  // namespace hostdb
