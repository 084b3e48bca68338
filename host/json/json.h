// A small JSON reader and writer for the drawing file: objects keep the order of
// the text, a duplicate key is an error, and every value knows its line and column.
#pragma once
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
  const Value* find(const std::string& key) const;  // null when absent
  Value& set(std::string key, Value v);              // appends; the caller keeps keys unique

  // Where the value began in the text (1-based); 0 for values made in code.
  int line() const { return mLine; }
  int column() const { return mColumn; }
  void setPosition(int line, int column) { mLine = line; mColumn = column; }

 private:
  // Kept small: a drawing file holds millions of values, most of them numbers.
  // The text, items and members live apart and only when the value has them.
  Type mType = kNull;
  bool mBool = false;
  int mLine = 0, mColumn = 0;
  double mNumber = 0;
  std::unique_ptr<std::string> mString;
  std::unique_ptr<std::vector<Value>> mItems;
  std::unique_ptr<Members> mMembers;
};

// Parses a whole text. On failure: false and "line L, column C: what" in *error.
// Numbers must be finite; a duplicate key in one object is an error.
bool parse(const std::string& text, Value* out, std::string* error);
// Writes a value as indented text; numbers in the shortest form that reads back
// to the same double, integers without a fraction.
std::string write(const Value& value);
// The same on one line with no blanks and no line break (a JSON Lines record).
std::string writeCompact(const Value& value);

}  // namespace hjson
