// Single-line text.
#include <cstdlib>
#include <cstring>

#include "acdb15/drawing_values.h"
#include "acdb15/drawing_filer.h"
#include "acdb15/filer_copies.h"
#include "acdb15/open_rules.h"
#include "dbents.h"
#include "acrx15/out_of_memory.h"

// Holds a position, a height and an owned string buffer released with free, where a null buffer
// reads as the empty string. Getters check read access and setters write access before a field is
// touched, and a refusal goes back to the caller with the field unchanged. textStringConst hands
// out the buffer itself, so the code that frees it first ends the loan. The two filing methods
// handle the entity's fields first, then the same three fields in the same order.
AcDbText::AcDbText() = default;
AcDbText::AcDbText(const AcGePoint3d& position, const char* text, double height)
    : mPosition(position), mHeight(height), mText(text ? hostmemory::copyText(text) : nullptr) {}
AcDbText::~AcDbText() {
  if (hostdb::lentText(this)) hoststrict::unlend(mText);
  std::free(mText);
}

AcGePoint3d AcDbText::position() const {
  hostdb::checkRead(this, "position");
  return mPosition;
}
double AcDbText::height() const {
  hostdb::checkRead(this, "height");
  return mHeight;
}
const char* AcDbText::textStringConst() const {
  hostdb::checkRead(this, "textStringConst");
  // The caller gets the object's own buffer, not a copy: it lasts until the string is replaced or
  // the object is destroyed.
  hostdb::lendText(this, mText, "the string of a text");
  return mText ? mText : "";
}

Acad::ErrorStatus AcDbText::setPosition(const AcGePoint3d& p) {
  if (Acad::ErrorStatus refused = hostdb::checkWrite(this, "setPosition")) return refused;
  if (Acad::ErrorStatus refused = hostdb::checkPoint(this, "setPosition", p)) return refused;
  mPosition = p;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setHeight(double h) {
  if (Acad::ErrorStatus refused = hostdb::checkWrite(this, "setHeight")) return refused;
  if (Acad::ErrorStatus refused = hostdb::checkNumber(this, "setHeight", h)) return refused;
  mHeight = h;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setTextString(const char* text) {
  if (Acad::ErrorStatus refused = hostdb::checkWrite(this, "setTextString")) return refused;
  if (Acad::ErrorStatus refused = hostdb::checkText(this, "setTextString", text)) return refused;
  // Copied before the old buffer is freed, since text may be the very pointer that textStringConst
  // gave out.
  char* copy = hostmemory::copyText(text ? text : "");
  if (hostdb::lentText(this)) hoststrict::unlend(mText);
  std::free(mText);
  mText = copy;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::transformBy(const AcGeMatrix3d& xform) {
  if (Acad::ErrorStatus refused = hostdb::checkWrite(this, "transformBy")) return refused;
  mPosition = xform * mPosition;
  // The height takes only the scale factor: with scale() at 2, a height of 2.5 becomes 5.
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
  return filer->writeString(mText ? mText : "");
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
  es = hostdb::readOwnString(filer, &text);
  // The old string goes only once a new one has been read. After a failed read it stays, although
  // position and height may already hold the new values.
  if (es == Acad::eOk && text) {
    if (hostdb::lentText(this)) hoststrict::unlend(mText);
    std::free(mText);
    mText = text;
  }
  return es;
}
