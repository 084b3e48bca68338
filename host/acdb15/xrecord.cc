// Xrecords.
#include "acdb15/xrecord.h"

#include "acdb15/drawing_filer.h"

// Saves and loads a record that holds a list of group-coded values, after the fields of its base
// class. The list is filed only through a drawing filer; with another filer just the base fields
// pass.
AcDbXrecord::AcDbXrecord() = default;
AcDbXrecord::~AcDbXrecord() = default;

Acad::ErrorStatus AcDbXrecord::dwgOutFields(AcDbDwgFiler* filer) const {
  Acad::ErrorStatus es = AcDbObject::dwgOutFields(filer);
  if (es != Acad::eOk) return es;
  if (hostdb::DrawingFiler* df = hostdb::drawingFiler(filer))
    df->putXData("data", mData);
  return es;
}

Acad::ErrorStatus AcDbXrecord::dwgInFields(AcDbDwgFiler* filer) {
  Acad::ErrorStatus es = AcDbObject::dwgInFields(filer);
  if (es != Acad::eOk) return es;
  hostdb::DrawingFiler* df = hostdb::drawingFiler(filer);
  if (!df) return es;
  // Without a "data" entry the present list stays.
  if (const hjson::Node* list = df->getValue("data")) {
    std::string what;
    const hjson::Node* where = nullptr;
    if (!hostdb::xdataFromJson(*list, &mData, &what, &where)) {
      // Reports the exact value that was refused, not the whole list.
      df->fail(where, "\"data\": " + what);
      return Acad::eFilerError;
    }
  }
  return es;
}
