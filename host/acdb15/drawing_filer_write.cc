// The drawing file's filer, writing: named items into their fields of the entry,
// the rest into its "fields" list.
#include "acdb15/drawing_filer.h"

#include "acdb15/database_data.h"
#include "acdb15/object_state.h"
#include "acdb15/symbol_tables.h"

namespace hostdb {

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

}  // namespace hostdb
