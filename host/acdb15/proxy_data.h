// What a proxy keeps of the object it stands for. Stand-in only.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "acdb15/proxy_graphics.h"
#include "dbproxy.h"
#include "json/json.h"

namespace hostdb {
class DrawingFiler;

struct ProxyData {
  // Interned texts (see internText): few applications and classes stand for many
  // proxies. application is null when the entry has none; className is the class
  // of a module's object read while its module was absent ("object" entries),
  // null for a proxy object of the file's own "proxyObject" type.
  const std::string* application = nullptr;
  const std::string* className = nullptr;
  int proxyFlags = 0;
  // Every other field of the entry as read (the object's own "fields" among
  // them), written back unchanged; null when there is none.
  std::unique_ptr<hjson::Value> kept;
};

bool hasApplication(const ProxyData& data);
const std::string& applicationOf(const ProxyData& data);  // "" when none
const std::string& classNameOf(const ProxyData& data);    // "" when none
void setApplication(ProxyData* data, std::string_view application);
void setClassName(ProxyData* data, std::string_view className);

// "class", "application" and the kept fields of an entry. known lists the fields
// that the proxy's classes file themselves (ended by an empty one).
void writeProxyData(DrawingFiler* filer, const ProxyData& data);
bool readProxyData(DrawingFiler* filer, ProxyData* data, const std::string_view* known);

}  // namespace hostdb

struct AcDbProxyObject::Data : hostdb::ProxyData {};
struct AcDbProxyEntity::Data : hostdb::ProxyData {
  hostdb::ProxyGraphics graphics;  // the entities explode makes afresh
};
