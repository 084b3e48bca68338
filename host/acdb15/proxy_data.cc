// Filing the part of a proxy that stands for the absent object.
#include "acdb15/proxy_data.h"

#include <cstring>

#include "acdb15/drawing_filer.h"
#include "acdb15/interned_text.h"

namespace hostdb {
namespace {
const std::string kEmpty;
}

bool hasApplication(const ProxyData& data) { return data.application != nullptr; }
const std::string& applicationOf(const ProxyData& data) {
  return data.application ? *data.application : kEmpty;
}
const std::string& classNameOf(const ProxyData& data) {
  return data.className ? *data.className : kEmpty;
}
void setApplication(ProxyData* data, std::string_view application) {
  data->application = internText(application);
}
void setClassName(ProxyData* data, std::string_view className) {
  data->className = className.empty() ? nullptr : internText(className);
}

void writeProxyData(DrawingFiler* filer, const ProxyData& data) {
  if (data.className) filer->putValue("class", hjson::Value::string(*data.className));
  if (data.application) filer->putValue("application", hjson::Value::string(*data.application));
  if (data.kept)
    for (const auto& member : data.kept->members()) filer->putValue(member.first, member.second);
}

bool readProxyData(DrawingFiler* filer, ProxyData* data, const std::string_view* known) {
  if (const hjson::Node* app = filer->getValue("application")) {
    if (!app->isString()) return filer->fail(app, "\"application\" must be a string");
    setApplication(data, app->asString());
  }
  if (const hjson::Node* cls = filer->getValue("class")) {
    if (!cls->isString()) return filer->fail(cls, "\"class\" must be a string");
    setClassName(data, cls->asString());
  }
  if (const hjson::Node* fields = filer->getValue("fields"))
    if (!fields->isArray()) return filer->fail(fields, "\"fields\" must be a list");
  data->kept.reset();
  const hjson::Node* entry = filer->entry();
  if (!entry) return true;
  for (const hjson::Node& member : entry->members()) {
    // A member read already is a field of the proxy's classes, but "fields",
    // which the filer looks at for every entry and the proxy keeps.
    if (member.used() && member.key() != "fields") continue;
    member.markUsed();  // the application's data, not an unknown field
    bool isKnown = false;
    for (const std::string_view* k = known; !k->empty() && !isKnown; ++k) isKnown = member.key() == *k;
    if (isKnown) continue;
    if (!data->kept) data->kept = std::make_unique<hjson::Value>(hjson::Value::object());
    data->kept->set(std::string(member.key()), member.toValue());
  }
  return true;
}

}  // namespace hostdb
