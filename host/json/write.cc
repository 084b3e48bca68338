// Indented text, two blanks a level; arrays of plain values (points, transform
// rows, group-code pairs) stay on one line.
#include "json/json.h"
#include "json/text_form.h"

namespace hjson {
namespace {

void writeString(const std::string& s, std::string* out) { quoteInto(out, s.data(), s.size()); }

// A number that is not finite comes out as null, since JSON has no text for it.
void writeNumber(double d, std::string* out) { numberInto(out, d); }

bool isPlain(const Value& v) { return !v.isArray() && !v.isObject(); }

void indent(int level, std::string* out) { out->append(static_cast<size_t>(level) * 2, ' '); }

// The value starts where out ends, without an indent of its own: the caller has already placed it.
// level belongs to the line it starts on, so the contents go one level deeper and the closing
// bracket returns to level.
void writeValue(const Value& v, int level, std::string* out) {
  switch (v.type()) {
    case Value::kNull: out->append("null"); return;
    case Value::kBool: out->append(v.asBool() ? "true" : "false"); return;
    case Value::kNumber: writeNumber(v.asNumber(), out); return;
    case Value::kString: writeString(v.asString(), out); return;
    case Value::kArray: {
      const auto& items = v.items();
      if (items.empty()) {
        out->append("[]");
        return;
      }
      // A single container among the items puts all of them on lines of their own: [1, [2]] at
      // level 0 becomes "[", "  1,", "  [2]", "]", where the inner list is plain again and stays
      // on one line.
      bool inline_ = true;
      for (const Value& item : items) inline_ = inline_ && isPlain(item);
      out->push_back('[');
      for (size_t i = 0; i < items.size(); ++i) {
        if (inline_) {
          if (i) out->append(", ");
        } else {
          // The separator goes before an item, with the comma left out for the first, so none
          // trails after the last.
          out->append(i ? ",\n" : "\n");
          indent(level + 1, out);
        }
        writeValue(items[i], level + 1, out);
      }
      if (!inline_) {
        out->push_back('\n');
        indent(level, out);
      }
      out->push_back(']');
      return;
    }
    case Value::kObject: {
      const auto& members = v.members();
      if (members.empty()) {
        out->append("{}");
        return;
      }
      out->push_back('{');
      for (size_t i = 0; i < members.size(); ++i) {
        out->append(i ? ",\n" : "\n");
        indent(level + 1, out);
        writeString(members[i].first, out);
        out->append(": ");
        writeValue(members[i].second, level + 1, out);
      }
      out->push_back('\n');
      indent(level, out);
      out->push_back('}');
      return;
    }
  }
}

// No blanks or line breaks at all, as in {"a":[1,2]}. Containers must be handled here, since
// writeValue would indent their contents; the plain values it does get ignore the level 0.
void writeCompactValue(const Value& v, std::string* out) {
  switch (v.type()) {
    case Value::kArray: {
      out->push_back('[');
      bool first = true;
      for (const Value& item : v.items()) {
        if (!first) out->push_back(',');
        first = false;
        writeCompactValue(item, out);
      }
      out->push_back(']');
      return;
    }
    case Value::kObject: {
      out->push_back('{');
      bool first = true;
      for (const auto& member : v.members()) {
        if (!first) out->push_back(',');
        first = false;
        writeString(member.first, out);
        out->push_back(':');
        writeCompactValue(member.second, out);
      }
      out->push_back('}');
      return;
    }
    default: writeValue(v, 0, out); return;
  }
}

}  // namespace

// Adds to what out already holds and ends without a newline, so the value can sit inside a larger
// text; level is that of the line it continues.
void appendText(const Value& value, int level, std::string* out) { writeValue(value, level, out); }

std::string writeCompact(const Value& value) {
  std::string out;
  writeCompactValue(value, &out);
  return out;
}

// Unlike writeCompact, ends the text with a newline.
std::string write(const Value& value) {
  std::string out;
  writeValue(value, 0, &out);
  out.push_back('\n');
  return out;
}

}  // namespace hjson
