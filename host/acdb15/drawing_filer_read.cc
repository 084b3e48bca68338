// The drawing file's filer, reading: each item from its named field of the entry,
// or the next of its "fields" list.
#include "acdb15/drawing_filer.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "acdb15/database_data.h"
#include "acdb15/filer_copies.h"
#include "acdb15/object_state.h"
#include "acdb15/symbol_tables.h"
#include "acrx15/out_of_memory.h"

namespace hostdb {

// Serves nextIn for items filed without a name. Order alone ties such an item to its value, so a
// class must read its items in the order it wrote them. Either error below sets the status, after
// which nextIn gives null for each later read.
const hjson::Node* DrawingFiler::nextField() {
  if (mInFields && !mInFields->isArray()) {
    fail(mInFields, "\"fields\" must be a list");
    return nullptr;
  }
  if (!mInFields || mFieldIndex >= mInFields->items().size()) {
    std::string cls = mSubject ? mSubject->isA()->name() : "the object";
    fail(mIn, "too few fields for " + cls);
    return nullptr;
  }
  // The index and the iterator move together, before the value's type is checked, so that a
  // refusal names the right item.
  ++mFieldIndex;
  const hjson::Node* v = &*mNextField;
  ++mNextField;
  return v;
}

// Since fail has set an error status by now, a read method can return this result directly.
Acad::ErrorStatus DrawingFiler::refuse(const hjson::Node* v, const Pending& p, const char* what) {
  fail(v, itemName(p) + what);
  return mStatus;
}

Acad::ErrorStatus DrawingFiler::readBool(bool* value) {
  Pending p;
  const hjson::Node* v = nextIn(&p);
  // The pattern of the read methods: without a value *value stays untouched. The status is eOk for
  // an absent named field, so the object keeps its default, and an error if an earlier read
  // failed.
  if (!v) return mStatus;
  if (!v->isBool()) return refuse(v, p, " must be true or false");
  *value = v->asBool();
  return Acad::eOk;
}

namespace {
// Both bounds are allowed. The comparison with floor accepts 3.0 but refuses 2.5 and NaN, and
// infinities fail the range test. *out is set on success only.
bool integerIn(const hjson::Node& v, double low, double high, double* out) {
  if (!v.isNumber()) return false;
  double d = v.asNumber();
  if (d != std::floor(d) || d < low || d > high) return false;
  *out = d;
  return true;
}
}  // namespace

Acad::ErrorStatus DrawingFiler::readInt16(Adesk::Int16* value) {
  Pending p;
  const hjson::Node* v = nextIn(&p);
  if (!v) return mStatus;
  double d;
  // A colour index has the narrower range 0 to 256, so 300 is refused here although it fits 16
  // bits.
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
  const hjson::Node* v = nextIn(&p);
  if (!v) return mStatus;
  double d;
  // A double holds both limits exactly, so a number that passes can be cast without overflow.
  if (!integerIn(*v, -2147483648.0, 2147483647.0, &d))
    return refuse(v, p, " must be a 32-bit integer");
  *value = static_cast<Adesk::Int32>(d);
  return Acad::eOk;
}

Acad::ErrorStatus DrawingFiler::readDouble(double* value) {
  Pending p;
  const hjson::Node* v = nextIn(&p);
  if (!v) return mStatus;
  if (!v->isNumber()) return refuse(v, p, " must be a number");
  *value = v->asNumber();
  return Acad::eOk;
}

Acad::ErrorStatus DrawingFiler::readString(char** value) {
  Pending p;
  const hjson::Node* v = nextIn(&p);
  if (!v) return mStatus;
  if (!v->isString()) return refuse(v, p, " must be a string");
  std::string zero = zeroFault(v->asString());
  if (!zero.empty()) return fail(v, itemName(p) + ": " + zero), mStatus;
  *value = hostmemory::copyText(v->text());
  if (mDb) trackReadCopy(*value, mSubject);
  return Acad::eOk;
}

Acad::ErrorStatus DrawingFiler::readPoint3d(AcGePoint3d* value) {
  Pending p;
  const hjson::Node* v = nextIn(&p);
  if (!v) return mStatus;
  // A list of three numbers is the list node and its three item nodes.
  if (!v->isArray() || v->items().size() != 3 || !v[1].isNumber() || !v[2].isNumber() ||
      !v[3].isNumber())
    return refuse(v, p, " must be a list of three numbers");
  AcGePoint3d pt(v[1].asNumber(), v[2].asNumber(), v[3].asNumber());
  // A vector is refused when all three parts are zero, a scale when any one is: (1, 0, 1) passes
  // as a normal but not as scale factors.
  if (p.kind == Field::kNonZeroVector && pt.x == 0 && pt.y == 0 && pt.z == 0)
    return refuse(v, p, " is a zero vector");
  if (p.kind == Field::kNonZeroScale && (pt.x == 0 || pt.y == 0 || pt.z == 0))
    return refuse(v, p, " has a zero scale factor");
  *value = pt;
  return Acad::eOk;
}

Acad::ErrorStatus DrawingFiler::readId(AcDbObjectId* id) {
  Pending p;
  const hjson::Node* v = nextIn(&p);
  if (!v) return mStatus;
  if (p.kind == Field::kLayer || p.kind == Field::kLinetype || p.kind == Field::kBlock) {
    if (!v->isString()) return refuse(v, p, " must be a name");
    std::string zero = zeroFault(v->asString());
    if (!zero.empty()) return fail(v, itemName(p) + ": " + zero), mStatus;
    if (mDetached) {
      mDetached->push_back({p.kind, std::string(v->asString())});
      *id = AcDbObjectId(reinterpret_cast<AcDbStub*>(static_cast<uintptr_t>(mDetached->size())));
      return Acad::eOk;
    }
    AcDbDatabaseData* d = mDb->data();
    AcDbObjectId table = p.kind == Field::kLayer      ? d->layerTable
                         : p.kind == Field::kLinetype ? d->linetypeTable
                                                      : d->blockTable;
    AcDbObjectId found = findRecord(table, v->text(), true);
    if (found.isNull()) {
      // A record further on in the file: the reader puts it in at the end.
      FileReadHooks* hooks = FileReadScope::current();
      if (hooks && v->hasPlace() &&
          hooks->deferName(mSubject, p.kind, std::string(v->asString()), v->place()))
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
  if (!mDb) return refuse(v, p, " names an object of no database");
  mDb->getAcDbObjectId(*id, true, AcDbHandle(h));
  return Acad::eOk;
}

Acad::ErrorStatus DrawingFiler::readHardOwnershipId(AcDbObjectId* id) { return readId(id); }
Acad::ErrorStatus DrawingFiler::readSoftPointerId(AcDbObjectId* id) { return readId(id); }

// Neither uses up the pending name nor moves along the "fields" list, so it can be called between
// item reads.
const hjson::Node* DrawingFiler::getValue(std::string_view name) const {
  return mIn ? mIn->find(name) : nullptr;
}


}  // namespace hostdb
