// Proxy objects: an object whose application is absent, kept with the data it
// was read with so that saving writes it back unchanged.
#include "acdb15/drawing_filer.h"
#include "acdb15/object_state.h"
#include "acdb15/open_rules.h"
#include "acdb15/proxy_data.h"
#include "dbproxy.h"

// Files a proxy object in two steps: the base class handles its own fields first, then the
// application, class name and kept fields in mData go through a DrawingFiler. A base failure ends
// either direction before mData is touched. The getters check read access before they look at
// mData.
AcDbProxyObject* AcDbObjectState::newProxyObject() { return new AcDbProxyObject; }
AcDbProxyObject::Data& AcDbObjectState::proxyData(const AcDbProxyObject* p) { return *p->mData; }

AcDbProxyObject::AcDbProxyObject() : mData(new Data) {}
// The application and class name are interned texts, lent for good.
AcDbProxyObject::~AcDbProxyObject() { delete mData; }

const char* AcDbProxyObject::applicationDescription() const {
  hostdb::checkRead(this, "applicationDescription");
  // Null tells a caller there is no application, whereas originalClassName gives "" for a missing
  // class name.
  if (!hostdb::hasApplication(*mData)) return nullptr;
  const char* text = mData->application->c_str();
  hostdb::lendText(this, text, "the application of a proxy");
  return text;
}
const char* AcDbProxyObject::originalClassName() const {
  hostdb::checkRead(this, "originalClassName");
  const char* text = hostdb::classNameOf(*mData).c_str();
  hostdb::lendText(this, text, "the class name of a proxy");
  return text;
}
int AcDbProxyObject::proxyFlags() const {
  hostdb::checkRead(this, "proxyFlags");
  return mData->proxyFlags;
}

Acad::ErrorStatus AcDbProxyObject::dwgOutFields(AcDbDwgFiler* filer) const {
  Acad::ErrorStatus es = AcDbObject::dwgOutFields(filer);
  if (es != Acad::eOk) return es;
  // With any other kind of filer only the base fields are written, and the result is still eOk.
  if (hostdb::DrawingFiler* df = hostdb::drawingFiler(filer)) hostdb::writeProxyData(df, *mData);
  return es;
}

Acad::ErrorStatus AcDbProxyObject::dwgInFields(AcDbDwgFiler* filer) {
  Acad::ErrorStatus es = AcDbObject::dwgInFields(filer);
  if (es != Acad::eOk) return es;
  // Fields outside this list land in the kept data. The empty last entry ends it, since
  // readProxyData gets a bare pointer without a length.
  static constexpr std::string_view kKnown[] = {
      "type", "handle", "erased", "xdata", "extensionDictionary", "class", "application", {}};
  hostdb::DrawingFiler* df = hostdb::drawingFiler(filer);
  if (df && !hostdb::readProxyData(df, mData, kKnown)) return Acad::eFilerError;
  return es;
}
