// A single pass over the text: no backtracking, strings and numbers scanned in
// place, so that drawings of hundreds of megabytes read in linear time.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "json/json.h"

namespace hjson {
namespace {

constexpr int kMaxDepth = 2000;
constexpr size_t kLinearKeyCheck = 16;  // objects larger than this check keys by hash

class Parser {
 public:
  explicit Parser(const std::string& text)
      : mBegin(text.data()), mP(text.data()), mEnd(text.data() + text.size()) {}

  bool run(Value* out, std::string* error) {
    skipBlanks();
    bool ok = parseValue(out, 0);
    if (ok) {
      skipBlanks();
      if (mP != mEnd) ok = fail(mP, "unexpected text after the document");
    }
    if (!ok && error) *error = mError;
    return ok;
  }

 private:
  bool fail(const char* at, const std::string& what) {
    int line = 1;
    const char* lineStart = mBegin;
    // The error path may count lines from the start: it runs once.
    for (const char* q = mBegin; q < at; ++q)
      if (*q == '\n') ++line, lineStart = q + 1;
    mError = "line " + std::to_string(line) + ", column " +
             std::to_string(static_cast<long>(at - lineStart) + 1) + ": " + what;
    return false;
  }

  void skipBlanks() {
    while (mP != mEnd) {
      char c = *mP;
      if (c == '\n') {
        ++mLine;
        mLineStart = mP + 1;
      } else if (c != ' ' && c != '\t' && c != '\r') {
        return;
      }
      ++mP;
    }
  }

  void place(Value* v, const char* at) {
    v->setPosition(mLine, static_cast<int>(at - mLineStart) + 1);
  }

  static std::string describe(const char* p, const char* end) {
    if (p == end) return "the end of the text";
    unsigned char c = static_cast<unsigned char>(*p);
    if (c < 0x20 || c >= 0x7f) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "byte 0x%02X", c);
      return buf;
    }
    return std::string("'") + *p + "'";
  }

  bool parseValue(Value* out, int depth) {
    if (mP == mEnd) return fail(mP, "a value expected, found the end of the text");
    const char* start = mP;
    switch (*mP) {
      case '{': return parseObject(out, depth);
      case '[': return parseArray(out, depth);
      case '"': {
        std::string s;
        if (!parseString(&s)) return false;
        *out = Value::string(std::move(s));
        place(out, start);
        return true;
      }
      case 't': return parseWord("true", Value::boolean(true), out);
      case 'f': return parseWord("false", Value::boolean(false), out);
      case 'n': return parseWord("null", Value::null(), out);
      default:
        if (*mP == '-' || (*mP >= '0' && *mP <= '9')) return parseNumber(out);
        return fail(mP, "a value expected, found " + describe(mP, mEnd));
    }
  }

  bool parseWord(const char* word, Value v, Value* out) {
    size_t n = std::strlen(word);
    if (static_cast<size_t>(mEnd - mP) < n || std::memcmp(mP, word, n) != 0)
      return fail(mP, "a value expected, found " + describe(mP, mEnd));
    *out = std::move(v);
    place(out, mP);
    mP += n;
    return true;
  }

  static bool isDigit(char c) { return c >= '0' && c <= '9'; }

  bool parseNumber(Value* out) {
    const char* start = mP;
    const char* q = mP;
    if (*q == '-') ++q;
    if (q == mEnd || !isDigit(*q)) return fail(q, "a digit expected in a number");
    if (*q == '0') {
      ++q;
      if (q != mEnd && isDigit(*q)) return fail(start, "a number may not have a leading zero");
    } else {
      while (q != mEnd && isDigit(*q)) ++q;
    }
    long intDigits = q - start - (*start == '-' ? 1 : 0);
    if (q != mEnd && *q == '.') {
      ++q;
      if (q == mEnd || !isDigit(*q)) return fail(q, "a digit expected after the decimal point");
      while (q != mEnd && isDigit(*q)) ++q;
    }
    long exponent = 0;
    if (q != mEnd && (*q == 'e' || *q == 'E')) {
      ++q;
      bool negative = false;
      if (q != mEnd && (*q == '+' || *q == '-')) negative = *q++ == '-';
      if (q == mEnd || !isDigit(*q)) return fail(q, "a digit expected in the exponent");
      while (q != mEnd && isDigit(*q)) {
        if (exponent < 100000) exponent = exponent * 10 + (*q - '0');
        ++q;
      }
      if (negative) exponent = -exponent;
    }
    double d = 0;
    auto result = std::from_chars(start, q, d);
    if (result.ec == std::errc::result_out_of_range) {
      // Too small to tell from zero reads as zero; too large is not a finite number.
      bool leadingZero = start[*start == '-' ? 1 : 0] == '0';
      if (!leadingZero && intDigits + exponent > 0)
        return fail(start, "number " + std::string(start, q) + " is out of range");
      d = *start == '-' ? -0.0 : 0.0;
    } else if (result.ec != std::errc() || result.ptr != q) {
      return fail(start, "bad number " + std::string(start, q));
    }
    if (!std::isfinite(d)) return fail(start, "number " + std::string(start, q) + " is out of range");
    *out = Value::number(d);
    place(out, start);
    mP = q;
    return true;
  }

  static int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  bool readHex4(const char* at, unsigned* out) {
    if (mEnd - at < 4) return fail(at, "four hexadecimal digits expected after \\u");
    unsigned v = 0;
    for (int i = 0; i < 4; ++i) {
      int h = hexValue(at[i]);
      if (h < 0) return fail(at + i, "four hexadecimal digits expected after \\u");
      v = v * 16 + static_cast<unsigned>(h);
    }
    *out = v;
    return true;
  }

  static void appendUtf8(std::string* s, unsigned cp) {
    if (cp < 0x80) {
      s->push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      s->push_back(static_cast<char>(0xC0 | (cp >> 6)));
      s->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      s->push_back(static_cast<char>(0xE0 | (cp >> 12)));
      s->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      s->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      s->push_back(static_cast<char>(0xF0 | (cp >> 18)));
      s->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      s->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      s->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }

  // At the opening quote; leaves mP after the closing one.
  bool parseString(std::string* out) {
    const char* open = mP;
    const char* q = mP + 1;
    for (;;) {
      const char* run = q;
      while (q != mEnd && *q != '"' && *q != '\\' && static_cast<unsigned char>(*q) >= 0x20) ++q;
      out->append(run, static_cast<size_t>(q - run));
      if (q == mEnd) return fail(open, "string not closed");
      if (*q == '"') break;
      if (*q != '\\') {
        if (*q == '\n') return fail(open, "string not closed on its line");
        return fail(q, "control character " + describe(q, mEnd) + " in a string");
      }
      const char* esc = q;
      if (++q == mEnd) return fail(open, "string not closed");
      switch (*q) {
        case '"': out->push_back('"'); break;
        case '\\': out->push_back('\\'); break;
        case '/': out->push_back('/'); break;
        case 'b': out->push_back('\b'); break;
        case 'f': out->push_back('\f'); break;
        case 'n': out->push_back('\n'); break;
        case 'r': out->push_back('\r'); break;
        case 't': out->push_back('\t'); break;
        case 'u': {
          unsigned cp = 0;
          if (!readHex4(q + 1, &cp)) return false;
          q += 4;
          if (cp >= 0xDC00 && cp <= 0xDFFF) return fail(esc, "unpaired low surrogate in \\u escape");
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            unsigned low = 0;
            if (mEnd - q < 3 || q[1] != '\\' || q[2] != 'u')
              return fail(esc, "high surrogate not followed by a low surrogate");
            if (!readHex4(q + 3, &low)) return false;
            if (low < 0xDC00 || low > 0xDFFF)
              return fail(esc, "high surrogate not followed by a low surrogate");
            q += 6;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          appendUtf8(out, cp);
          break;
        }
        default:
          return fail(esc, "unknown escape \\" + std::string(1, *q));
      }
      ++q;
    }
    mP = q + 1;
    return true;
  }

  bool tooDeep() { return fail(mP, "nesting deeper than " + std::to_string(kMaxDepth) + " levels"); }

  bool parseArray(Value* out, int depth) {
    if (depth >= kMaxDepth) return tooDeep();
    *out = Value::array();
    place(out, mP);
    ++mP;
    skipBlanks();
    if (mP != mEnd && *mP == ']') {
      ++mP;
      return true;
    }
    for (;;) {
      skipBlanks();
      Value item;
      if (!parseValue(&item, depth + 1)) return false;
      out->items().push_back(std::move(item));
      skipBlanks();
      if (mP == mEnd) return fail(mP, "',' or ']' expected, found the end of the text");
      if (*mP == ',') {
        ++mP;
        continue;
      }
      if (*mP == ']') {
        ++mP;
        out->items().shrink_to_fit();  // a drawing holds millions of small arrays
        return true;
      }
      return fail(mP, "',' or ']' expected, found " + describe(mP, mEnd));
    }
  }

  struct KeyHash {
    const std::vector<std::pair<std::string, Value>>* members;
    size_t operator()(size_t i) const { return std::hash<std::string>()((*members)[i].first); }
  };
  struct KeyEqual {
    const std::vector<std::pair<std::string, Value>>* members;
    bool operator()(size_t a, size_t b) const { return (*members)[a].first == (*members)[b].first; }
  };

  bool parseObject(Value* out, int depth) {
    if (depth >= kMaxDepth) return tooDeep();
    *out = Value::object();
    place(out, mP);
    ++mP;
    auto& members = out->members();
    std::unordered_set<size_t, KeyHash, KeyEqual> seen(0, KeyHash{&members}, KeyEqual{&members});
    skipBlanks();
    if (mP != mEnd && *mP == '}') {
      ++mP;
      return true;
    }
    for (;;) {
      skipBlanks();
      if (mP == mEnd || *mP != '"')
        return fail(mP, "a key in double quotes expected, found " + describe(mP, mEnd));
      const char* keyAt = mP;
      std::string key;
      if (!parseString(&key)) return false;
      skipBlanks();
      if (mP == mEnd || *mP != ':') return fail(mP, "':' expected, found " + describe(mP, mEnd));
      ++mP;
      skipBlanks();
      members.emplace_back(std::move(key), Value());
      if (!parseValue(&members.back().second, depth + 1)) return false;
      // Duplicate keys: a scan for small objects, a hash of indices for large ones.
      size_t last = members.size() - 1;
      bool duplicate = false;
      if (members.size() <= kLinearKeyCheck) {
        for (size_t i = 0; i < last && !duplicate; ++i) duplicate = members[i].first == members[last].first;
      } else {
        if (seen.empty())
          for (size_t i = 0; i < last; ++i) seen.insert(i);
        duplicate = !seen.insert(last).second;
      }
      if (duplicate) return fail(keyAt, "duplicate key \"" + members[last].first + "\"");
      skipBlanks();
      if (mP == mEnd) return fail(mP, "',' or '}' expected, found the end of the text");
      if (*mP == ',') {
        ++mP;
        continue;
      }
      if (*mP == '}') {
        ++mP;
        members.shrink_to_fit();
        return true;
      }
      return fail(mP, "',' or '}' expected, found " + describe(mP, mEnd));
    }
  }

  const char* mBegin;
  const char* mP;
  const char* mEnd;
  int mLine = 1;
  const char* mLineStart = mBegin;
  std::string mError;
};

}  // namespace

bool parse(const std::string& text, Value* out, std::string* error) {
  Value result;
  Parser parser(text);
  if (!parser.run(&result, error)) return false;
  *out = std::move(result);
  return true;
}

}  // namespace hjson
