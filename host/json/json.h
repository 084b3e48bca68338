// The values of one entry of the drawing file as the filer reads and writes them:
// objects keep the order of the text, and every value read knows where it began
// (a byte offset, turned into a line and column only for a message).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace hjson {

class Value {
 public:
  enum Type { kNull, kBool, kNumber, kString, kArray, kObject };

  Value() = default;
  Value(const Value& other);
  Value& operator=(const Value& other);
  Value(Value&&) noexcept = default;
  Value& operator=(Value&&) noexcept = default;
  ~Value() = default;

  static Value null() { return Value(); }
  static Value boolean(bool b);
  static Value number(double d);
  static Value string(std::string s);
  static Value array();
  static Value object();

  Type type() const { return mType; }
  bool isNull() const { return mType == kNull; }
  bool isBool() const { return mType == kBool; }
  bool isNumber() const { return mType == kNumber; }
  bool isString() const { return mType == kString; }
  bool isArray() const { return mType == kArray; }
  bool isObject() const { return mType == kObject; }
  const char* typeName() const;  // "null", "boolean", "number", "string", "array", "object"

  bool asBool() const { return mBool; }
  double asNumber() const { return mNumber; }
  const std::string& asString() const;  // empty for a value that is no string

  // Arrays.
  const std::vector<Value>& items() const;
  std::vector<Value>& items();
  Value& append(Value v);

  // Objects, in the order of the text.
  typedef std::vector<std::pair<std::string, Value>> Members;
  const Members& members() const;
  Members& members();
  const Value* find(const std::string& key) const;  // null when absent; marks it used
  Value& set(std::string key, Value v);              // appends; the caller keeps keys unique

  // Where the scan of the value began in the text: its first byte is the first
  // at or after this offset that is not a blank, ',' or ':'. hasPlace() is false
  // for values made in code.
  bool hasPlace() const { return mPlace != 0; }
  uint64_t place() const { return mPlace - 1; }
  void setPlace(uint64_t offset) { mPlace = offset + 1; }
  // Whether a reader looked the value up by its key (unknown fields are those
  // nobody asked for).
  bool used() const { return mUsed; }
  void markUsed() const { mUsed = true; }

 private:
  // Kept small: a drawing file holds millions of values, most of them numbers.
  // The text, items and members live apart and only when the value has them.
  Type mType = kNull;
  bool mBool = false;
  mutable bool mUsed = false;
  uint64_t mPlace = 0;
  double mNumber = 0;
  std::unique_ptr<std::string> mString;
  std::unique_ptr<std::vector<Value>> mItems;
  std::unique_ptr<Members> mMembers;
};

// Reads a whole small text (not a drawing file: that has its own reader). On
// failure: false and "line L, column C: what" in *error.
bool parse(const std::string& text, Value* out, std::string* error);
// Writes a value as indented text; numbers in the shortest form that reads back
// to the same double, integers without a fraction.
std::string write(const Value& value);
// The same on one line with no blanks and no line break (a JSON Lines record).
std::string writeCompact(const Value& value);
// write's text of a value, appended to *out, its lines after the first indented
// for level, with no line break at its end.
void appendText(const Value& value, int level, std::string* out);

}  // namespace hjson
