#include "object_pass.h"

#include "app_name_match.h"
#include "cleaned_proxy.h"
#include "dbproxy.h"
#include "scoped_object.h"

namespace {

// Hands one open proxy object over to a new, erased TzCleanedProxy. On any failure
// the proxy stays in the drawing (closed by the caller's guard) and the new object,
// which never entered the drawing, is deleted.
void replaceOne(ScopedOpen<AcDbProxyObject>& proxy) {
  // Without its registered class a replacement could not be filed; keep the proxy.
  if (!TzCleanedProxy::desc()) return;
  ScopedNew<TzCleanedProxy> cleaned(
      static_cast<TzCleanedProxy*>(TzCleanedProxy::pseudoConstructor()));
  if (!cleaned) return;
  if (proxy->upgradeOpen() != Acad::eOk) return;
  if (proxy->handOverTo(cleaned.get(), true, true) != Acad::eOk) return;
  // The proxy has left the drawing and is ours to delete; the new object holds its place.
  delete proxy.release();
  TzCleanedProxy* placed = cleaned.release();
  placed->erase(true);
  placed->close();
}

}  // namespace

void replaceProxyObjects(const AcDbObjectIdArray& proxyObjectIds, int all, const char* appName) {
  for (int i = 0; i < proxyObjectIds.length(); ++i) {
    AcDbObject* object = nullptr;
    if (acdbOpenAcDbObject(object, proxyObjectIds[i], AcDb::kForRead, false) != Acad::eOk ||
        !object)
      continue;
    if (!object->isKindOf(AcDbProxyObject::desc())) {
      object->close();
      continue;
    }
    ScopedOpen<AcDbProxyObject> proxy(static_cast<AcDbProxyObject*>(object));
    if (!proxyMatches(all, appName, proxy->applicationDescription())) continue;
    replaceOne(proxy);
  }
}
