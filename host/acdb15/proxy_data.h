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
  bool hasApplication = false;
  std::string application;
  // The class of a module's object read while its module was absent ("object"
  // entries); empty for a proxy object of the file's own "proxyObject" type.
  std::string className;
  int proxyFlags = 0;
  // Every other field of the entry as read (the object's own "fields" among
  // them), written back unchanged; null when there is none.
  std::unique_ptr<hjson::Value> kept;
};

// "class", "application" and the kept fields of an entry. known lists the fields
// that the proxy's classes file themselves (ended by an empty one).
void writeProxyData(DrawingFiler* filer, const ProxyData& data);
bool readProxyData(DrawingFiler* filer, ProxyData* data, const std::string_view* known);

}  // namespace hostdb

struct AcDbProxyObject::Data : hostdb::ProxyData {};
struct AcDbProxyEntity::Data : hostdb::ProxyData {
  hostdb::ProxyGraphics graphics;  // the entities explode makes afresh
};
