// Filing the part of a proxy that stands for the absent object.
#include "acdb15/proxy_data.h"

#include <cstring>

#include "acdb15/drawing_filer.h"

namespace hostdb {

void writeProxyData(DrawingFiler* filer, const ProxyData& data) {
  if (!data.className.empty()) filer->putValue("class", hjson::Value::string(data.className));
  if (data.hasApplication) filer->putValue("application", hjson::Value::string(data.application));
  for (const auto& member : data.kept.members()) filer->putValue(member.first, member.second);
}

bool readProxyData(DrawingFiler* filer, ProxyData* data, const char* const* known) {
  if (const hjson::Value* app = filer->getValue("application")) {
    if (!app->isString()) return filer->fail(app, "\"application\" must be a string");
    data->hasApplication = true;
    data->application = app->asString();
  }
  if (const hjson::Value* cls = filer->getValue("class")) {
    if (!cls->isString()) return filer->fail(cls, "\"class\" must be a string");
    data->className = cls->asString();
  }
  if (const hjson::Value* fields = filer->getValue("fields"))
    if (!fields->isArray()) return filer->fail(fields, "\"fields\" must be a list");
  data->kept = hjson::Value::object();
  const hjson::Value* entry = filer->entry();
  if (!entry) return true;
  for (const auto& member : entry->members()) {
    member.second.markUsed();  // the application's data, not an unknown field
    bool isKnown = false;
    for (const char* const* k = known; *k && !isKnown; ++k) isKnown = member.first == *k;
    if (!isKnown) data->kept.set(member.first, member.second);
  }
  return true;
}

}  // namespace hostdb
