// Whole small texts (the batch runner's reports) read into values with
// RapidJSON's document; the drawing file has a reader of its own that never
// holds the whole file.
#include <string>
#include <vector>

#include "drawingfile/rapidjson_headers.h"
#include "json/json.h"

namespace hjson {
namespace {

// The root counts as depth 0, so a value inside 1000 nested arrays still passes and one inside
// 1001 is refused.
constexpr int kMaxDepth = 1000;

using JsonValue = drawingfile::JsonDocument::ValueType;

// Iterative, so that the depth of the text costs no stack.
bool convert(const JsonValue& root, Value* out) {
  struct Step {
    const JsonValue* from;
    Value* to;
  };
  // The two stacks are pushed and popped together, so the backs always belong to the same value.
  std::vector<Step> todo{{&root, out}};
  std::vector<int> depths{0};
  while (!todo.empty()) {
    Step step = todo.back();
    int depth = depths.back();
    todo.pop_back();
    depths.pop_back();
    // Whatever was converted so far stays in the output, so the caller has to discard it.
    if (depth > kMaxDepth) return false;
    const JsonValue& v = *step.from;
    // Every number becomes a double, so integers beyond 2^53 may be rounded.
    if (v.IsNull()) *step.to = Value::null();
    else if (v.IsBool()) *step.to = Value::boolean(v.GetBool());
    else if (v.IsNumber()) *step.to = Value::number(v.GetDouble());
    else if (v.IsString()) *step.to = Value::string(std::string(v.GetString(), v.GetStringLength()));
    else if (v.IsArray()) {
      *step.to = Value::array();
      auto& items = step.to->items();
      // Sized once before any address is taken: the pending steps point into this list, and
      // growing it later would leave them dangling.
      items.resize(v.Size());
      for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
        todo.push_back({&v[i], &items[i]});
        depths.push_back(depth + 1);
      }
    } else {
      *step.to = Value::object();
      auto& members = step.to->members();
      members.reserve(v.MemberCount());
      // All names go in first with empty values, for the same reason; a repeated name keeps an
      // entry of its own.
      for (auto m = v.MemberBegin(); m != v.MemberEnd(); ++m)
        members.emplace_back(std::string(m->name.GetString(), m->name.GetStringLength()), Value());
      size_t i = 0;
      for (auto m = v.MemberBegin(); m != v.MemberEnd(); ++m, ++i) {
        todo.push_back({&m->value, &members[i].second});
        depths.push_back(depth + 1);
      }
    }
  }
  return true;
}

std::string lineColumn(const std::string& text, size_t offset) {
  long line = 1, start = 0;
  for (size_t i = 0; i < offset && i < text.size(); ++i)
    if (text[i] == '\n') ++line, start = static_cast<long>(i + 1);
  return "line " + std::to_string(line) + ", column " +
         std::to_string(static_cast<long>(offset) - start + 1);
}

}  // namespace

bool parse(const std::string& text, Value* out, std::string* error) {
  drawingfile::JsonDocument doc;
  // The iterative flag keeps deep nesting from recursing in the parser too, before convert can
  // check the depth.
  doc.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseFullPrecisionFlag |
            rapidjson::kParseValidateEncodingFlag>(text.data(), text.size());
  if (doc.HasParseError()) {
    if (error)
      *error = lineColumn(text, doc.GetErrorOffset()) + ": " +
               rapidjson::GetParseError_En(doc.GetParseError());
    return false;
  }
  // Filled apart from the caller's value, so that a failure leaves *out as it was.
  Value result;
  if (!convert(doc, &result)) {
    if (error) *error = "nesting deeper than " + std::to_string(kMaxDepth) + " levels";
    return false;
  }
  *out = std::move(result);
  return true;
}

}  // namespace hjson
