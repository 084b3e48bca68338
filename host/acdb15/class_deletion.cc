// When a runtime class goes (its module unloads), the objects of it that remain in
// a drawing become proxies of its application, as the host keeps objects whose
// application is absent. The object's own destructor runs here, while its module
// is still mapped; no code of the module runs after that.
#include "acdb15/database_data.h"
#include "acdb15/drawing_filer.h"
#include "acdb15/object_state.h"
#include "acdb15/object_tracking.h"
#include "acdb15/open_rules.h"
#include "acdb15/proxy_data.h"
#include "acrx15/class_events.h"
#include "acrx15/module_code.h"
#include "dbproxy.h"

namespace hostdb {
namespace {

void convertToProxy(AcDbDatabase* db, AcDbStub& stub, AcDbObject* o, const AcRxClass* cls) {
  hjson::Value entry = hjson::Value::object();
  DrawingFiler filer(db, &entry, o);
  {
    HostReadOpen open(o);
    // An exception leaving it is reported; the proxy keeps what was written.
    hostrx::callModuleCode(hostrx::classOwner(cls), std::string(cls->name()) + "::dwgOutFields",
                           [&] { o->dwgOutFields(&filer); });
  }
  AcDbObject* proxy = nullptr;
  ProxyData* data = nullptr;
  if (AcDbEntity* e = AcDbEntity::cast(o)) {
    AcDbProxyEntity* pe = AcDbObjectState::newProxyEntity();
    AcDbObjectState::layer(pe) = AcDbObjectState::layer(e);
    AcDbObjectState::linetype(pe) = AcDbObjectState::linetype(e);
    AcDbObjectState::color(pe) = AcDbObjectState::color(e);
    AcDbObjectState::visibility(pe) = AcDbObjectState::visibility(e);
    data = &AcDbObjectState::proxyData(pe);
    proxy = pe;
  } else {
    AcDbProxyObject* po = AcDbObjectState::newProxyObject();
    data = &AcDbObjectState::proxyData(po);
    proxy = po;
  }
  if (cls->appName()) setApplication(data, cls->appName());
  setClassName(data, cls->name());
  data->proxyFlags = cls->proxyFlags();
  if (!filer.fields().items().empty()) {
    data->kept = std::make_unique<hjson::Value>(hjson::Value::object());
    data->kept->set("fields", std::move(filer.fields()));
  }

  stub.object = proxy;
  stub.className = proxy->isA()->name();
  AcDbObjectState::stub(proxy) = &stub;
  AcDbObjectState::owner(proxy) = AcDbObjectState::owner(o);
  AcDbObjectState::set(proxy, kErased, isErasedFlag(o));
  AcDbObjectState::readers(proxy) = AcDbObjectState::readers(o);
  AcDbObjectState::set(proxy, kOpenForWrite, isWriteOpen(o));
  AcDbObjectState::moveExtra(o, proxy, true, true);
  noteInDatabase(proxy);
  if (isOpen(proxy)) noteOpened(proxy);

  AcDbObjectState::stub(o) = nullptr;
  AcDbObjectState::readers(o) = 0;
  AcDbObjectState::set(o, kOpenForWrite, false);
  noteClosed(o);
  destroyNow(o);
}

void onClassDeleted(const AcRxClass* deleted) {
  for (AcDbDatabase* db : liveDatabases()) {
    for (AcDbStub& stub : db->data()->stubs) {
      AcDbObject* o = stub.object;
      if (!o || isDead(o)) continue;
      AcRxClass* cls = o->isA();
      if (cls == deleted || (cls && cls->isDerivedFrom(deleted))) {
        convertToProxy(db, stub, o, cls);
      } else if (stub.className == deleted->name()) {
        // Entered as of this class, and its isA() no longer says so (a careless
        // module clears its descriptor before the host deletes it).
        convertToProxy(db, stub, o, deleted);
      }
    }
  }
}

struct ListenerRegistrar {
  ListenerRegistrar() { hostrx::addClassDeletedListener(onClassDeleted); }
} gListener;

}  // namespace
}  // namespace hostdb
