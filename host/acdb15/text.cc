// Single-line text.
#include <cstdlib>
#include <cstring>

#include "acdb15/drawing_filer.h"
#include "acdb15/open_rules.h"
#include "dbents.h"

AcDbText::AcDbText() = default;
AcDbText::AcDbText(const AcGePoint3d& position, const char* text, double height)
    : mPosition(position), mHeight(height), mText(text ? strdup(text) : nullptr) {}
AcDbText::~AcDbText() { std::free(mText); }

AcGePoint3d AcDbText::position() const { return mPosition; }
double AcDbText::height() const { return mHeight; }
const char* AcDbText::textStringConst() const { return mText ? mText : ""; }

Acad::ErrorStatus AcDbText::setPosition(const AcGePoint3d& p) {
  hostdb::checkWrite(this, "setPosition");
  mPosition = p;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setHeight(double h) {
  hostdb::checkWrite(this, "setHeight");
  mHeight = h;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setTextString(const char* text) {
  hostdb::checkWrite(this, "setTextString");
  char* copy = strdup(text ? text : "");
  std::free(mText);
  mText = copy;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::transformBy(const AcGeMatrix3d& xform) {
  hostdb::checkWrite(this, "transformBy");
  mPosition = xform * mPosition;
  mHeight *= xform.scale();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::dwgOutFields(AcDbDwgFiler* filer) const {
  Acad::ErrorStatus es = AcDbEntity::dwgOutFields(filer);
  if (es != Acad::eOk) return es;
  hostdb::fileField(filer, "position");
  filer->writePoint3d(mPosition);
  hostdb::fileField(filer, "height");
  filer->writeDouble(mHeight);
  hostdb::fileField(filer, "string");
  return filer->writeString(textStringConst());
}

Acad::ErrorStatus AcDbText::dwgInFields(AcDbDwgFiler* filer) {
  Acad::ErrorStatus es = AcDbEntity::dwgInFields(filer);
  if (es != Acad::eOk) return es;
  hostdb::fileField(filer, "position");
  if ((es = filer->readPoint3d(&mPosition)) != Acad::eOk) return es;
  hostdb::fileField(filer, "height");
  if ((es = filer->readDouble(&mHeight)) != Acad::eOk) return es;
  char* text = nullptr;
  hostdb::fileField(filer, "string");
  es = filer->readString(&text);
  if (es == Acad::eOk && text) {
    std::free(mText);
    mText = text;
  }
  return es;
}
