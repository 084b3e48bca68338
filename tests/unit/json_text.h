// Tests read saved text into values to look at single fields; RapidJSON's
// document keeps members in the order of the text.
#pragma once
#include <string>

#include "drawingfile/rapidjson_headers.h"
#include "json/json.h"

namespace testjson {

inline hjson::Value fromDocument(const rapidjson::Value& v) {
  if (v.IsNull()) return hjson::Value::null();
  if (v.IsBool()) return hjson::Value::boolean(v.GetBool());
  if (v.IsNumber()) return hjson::Value::number(v.GetDouble());
  if (v.IsString()) return hjson::Value::string(std::string(v.GetString(), v.GetStringLength()));
  if (v.IsArray()) {
    hjson::Value out = hjson::Value::array();
    for (const auto& item : v.GetArray()) out.append(fromDocument(item));
    return out;
  }
  hjson::Value out = hjson::Value::object();
  for (const auto& m : v.GetObject())
    out.set(std::string(m.name.GetString(), m.name.GetStringLength()), fromDocument(m.value));
  return out;
}

// False with RapidJSON's message in *error when the text is no JSON.
inline bool parse(const std::string& text, hjson::Value* out, std::string* error) {
  rapidjson::Document doc;
  doc.Parse<rapidjson::kParseFullPrecisionFlag | rapidjson::kParseValidateEncodingFlag>(text.c_str(),
                                                                                      text.size());
  if (doc.HasParseError()) {
    if (error) *error = std::string(rapidjson::GetParseError_En(doc.GetParseError())) + " at " +
                        std::to_string(doc.GetErrorOffset());
    return false;
  }
  *out = fromDocument(doc);
  return true;
}

}  // namespace testjson
