#include "cadhost/proxy_census.h"

#include "acdb15/database_data.h"
#include "acdb15/object_state.h"
#include "acdb15/proxy_data.h"
#include "cadhost/replace_file.h"
#include "dbproxy.h"
#include "json/json.h"

namespace cadhost {
namespace {

const std::string& applicationKey(const hostdb::ProxyData& data) {
  static const std::string kNone = "(none)";
  return hostdb::hasApplication(data) ? hostdb::applicationOf(data) : kNone;
}

hjson::Value censusValue(const ProxyCensus& census) {
  hjson::Value value = hjson::Value::object();
  for (const auto& row : census) {
    hjson::Value counts = hjson::Value::object();
    counts.set("entities", hjson::Value::number(static_cast<double>(row.second.entities)));
    counts.set("objects", hjson::Value::number(static_cast<double>(row.second.objects)));
    value.set(row.first, std::move(counts));
  }
  return value;
}

}  // namespace

ProxyCensus countProxies(const AcDbDatabase* db) {
  ProxyCensus census;
  // Every object of the drawing has a stub; the stub holds the object that has its
  // id now, so one pass sees each live object once. The host reads its own state,
  // not through the objects' methods, which need them open.
  for (const AcDbStub& stub : db->data()->stubs) {
    const AcDbObject* o = stub.object;
    if (!o || hostdb::isDead(o) || AcDbObjectState::has(o, hostdb::kHandedOut) ||
        hostdb::isErasedFlag(o))
      continue;
    if (o->isKindOf(AcDbProxyEntity::desc())) {
      const auto* proxy = static_cast<const AcDbProxyEntity*>(o);
      ++census[applicationKey(AcDbObjectState::proxyData(proxy))].entities;
    } else if (o->isKindOf(AcDbProxyObject::desc())) {
      const auto* proxy = static_cast<const AcDbProxyObject*>(o);
      ++census[applicationKey(AcDbObjectState::proxyData(proxy))].objects;
    }
  }
  return census;
}

bool writeProxyCensus(const std::string& path, const ProxyCensus& read, const ProxyCensus* saved,
                      std::string* error) {
  hjson::Value doc = hjson::Value::object();
  doc.set("read", censusValue(read));
  doc.set("saved", saved ? censusValue(*saved) : hjson::Value::null());
  return replaceFile(path, hjson::write(doc), "proxy census", error);
}

}  // namespace cadhost
