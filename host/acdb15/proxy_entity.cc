// Proxy entities: an entity whose application is absent, shown by its graphics,
// which explode makes afresh each time.
#include "acdb15/drawing_filer.h"
#include "acdb15/entity_types.h"
#include "acdb15/fault_hooks.h"
#include "acdb15/object_state.h"
#include "acdb15/object_tracking.h"
#include "acdb15/proxy_data.h"
#include "acdb15/open_rules.h"
#include "dbapserv.h"
#include "dbproxy.h"

AcDbProxyEntity* AcDbObjectState::newProxyEntity() { return new AcDbProxyEntity; }
AcDbProxyEntity::Data& AcDbObjectState::proxyData(const AcDbProxyEntity* p) { return *p->mData; }

AcDbProxyEntity::AcDbProxyEntity() : mData(new Data) {}
// The application and class name are interned texts, lent for good.
AcDbProxyEntity::~AcDbProxyEntity() { delete mData; }

const char* AcDbProxyEntity::applicationDescription() const {
  hostdb::checkRead(this, "applicationDescription");
  if (!hostdb::hasApplication(*mData)) return nullptr;
  const char* text = mData->application->c_str();
  hostdb::lendText(this, text, "the application of a proxy");
  return text;
}
const char* AcDbProxyEntity::originalClassName() const {
  hostdb::checkRead(this, "originalClassName");
  const char* text = hostdb::classNameOf(*mData).c_str();
  hostdb::lendText(this, text, "the class name of a proxy");
  return text;
}
int AcDbProxyEntity::proxyFlags() const {
  hostdb::checkRead(this, "proxyFlags");
  return mData->proxyFlags;
}

Acad::ErrorStatus AcDbProxyEntity::explode(AcDbVoidPtrArray& entitySet) const {
  hostdb::checkRead(this, "explode");
  Acad::ErrorStatus es;
  if (hostdb::statusFault("explode", this, &es)) return es;
  AcDbDatabase* db = database();
  if (!db && acdbHostApplicationServices()) db = acdbHostApplicationServices()->workingDatabase();
  if (!db) return Acad::eNoDatabase;
  // Rebuilding the graphics is the host's own work: no fault meant for a module's
  // calls fires inside it. Should an entity still not be made, explode fails and
  // hands out nothing rather than drop a part of the graphics.
  hostfault::HoldOff hostWork;
  if (!mData->graphics.make(db, &entitySet)) return Acad::eInvalidInput;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbProxyEntity::dwgOutFields(AcDbDwgFiler* filer) const {
  Acad::ErrorStatus es = AcDbEntity::dwgOutFields(filer);
  if (es != Acad::eOk) return es;
  if (hostdb::DrawingFiler* df = hostdb::drawingFiler(filer)) {
    hostdb::writeProxyData(df, *mData);
    std::string error;
    if (!mData->graphics.file(df, &error)) {
      df->failWith(error);
      return Acad::eFilerError;
    }
  }
  return es;
}

Acad::ErrorStatus AcDbProxyEntity::dwgInFields(AcDbDwgFiler* filer) {
  Acad::ErrorStatus es = AcDbEntity::dwgInFields(filer);
  if (es != Acad::eOk) return es;
  hostdb::DrawingFiler* df = hostdb::drawingFiler(filer);
  if (!df) return es;
  // "graphics" first: the one member of every proxy not read yet at this point.
  static constexpr std::string_view kKnown[] = {
      "graphics", "type",  "handle", "erased",   "xdata",   "extensionDictionary", "class",
      "application", "layer",  "color", "linetype", "visible", {}};
  if (!hostdb::readProxyData(df, mData, kKnown)) return Acad::eFilerError;
  if (const hjson::Node* graphics = df->getValue("graphics")) {
    if (!graphics->isArray()) {
      df->fail(graphics, "\"graphics\" must be a list of entities");
      return Acad::eFilerError;
    }
    if (!mData->graphics.read(df, *graphics, this)) return Acad::eFilerError;
  }
  return es;
}
