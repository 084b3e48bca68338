/*
 * Holds a JSON value as a tree: a type tag with the boolean and number in the value itself, and
 * text, items and members each behind an owning pointer. The factory functions set the tag, and a
 * container's vector is made only when the non-const items() or members() first asks for it. Until
 * then the const accessors hand out a shared empty one, so reading a value as the wrong type gives
 * nothing instead of failing. Copies are deep and carry the place and used mark along.
 */
#include "json/json.h"

namespace hjson {
namespace {

// Copying a vector of values runs Value's copy constructor for each element, which comes back here
// for the next level down. A null pointer stays null.
template <typename T>
std::unique_ptr<T> copyOf(const std::unique_ptr<T>& p) {
  return p ? std::make_unique<T>(*p) : nullptr;
}

}  // namespace

Value::Value(const Value& other)
    : mType(other.mType),
      mBool(other.mBool),
      mUsed(other.mUsed),
      mPlace(other.mPlace),
      mNumber(other.mNumber),
      mString(copyOf(other.mString)),
      mItems(copyOf(other.mItems)),
      mMembers(copyOf(other.mMembers)) {}

// The full copy comes first because other may lie inside this value's own tree, as in v =
// v.items()[0], and would be destroyed with the old contents.
Value& Value::operator=(const Value& other) {
  if (this != &other) {
    Value copy(other);
    *this = std::move(copy);
  }
  return *this;
}

const std::string& Value::asString() const {
  static const std::string kEmpty;
  return mString ? *mString : kEmpty;
}

const std::vector<Value>& Value::items() const {
  static const std::vector<Value> kEmpty;
  return mItems ? *mItems : kEmpty;
}

// Leaves mType alone: only a value made by array() will also report itself as one.
std::vector<Value>& Value::items() {
  if (!mItems) mItems = std::make_unique<std::vector<Value>>();
  return *mItems;
}

const Value::Members& Value::members() const {
  static const Members kEmpty;
  return mMembers ? *mMembers : kEmpty;
}

Value::Members& Value::members() {
  if (!mMembers) mMembers = std::make_unique<Members>();
  return *mMembers;
}

Value Value::boolean(bool b) {
  Value v;
  v.mType = kBool;
  v.mBool = b;
  return v;
}

Value Value::number(double d) {
  Value v;
  v.mType = kNumber;
  v.mNumber = d;
  return v;
}

Value Value::string(std::string s) {
  Value v;
  v.mType = kString;
  v.mString = std::make_unique<std::string>(std::move(s));
  return v;
}

Value Value::array() {
  Value v;
  v.mType = kArray;
  return v;
}

Value Value::object() {
  Value v;
  v.mType = kObject;
  return v;
}

const char* Value::typeName() const {
  switch (mType) {
    case kNull: return "null";
    case kBool: return "boolean";
    case kNumber: return "number";
    case kString: return "string";
    case kArray: return "array";
    case kObject: return "object";
  }
  return "null";
}

// The reference holds until the next append, which may move the items.
Value& Value::append(Value v) {
  items().push_back(std::move(v));
  return mItems->back();
}

// Looks through the members in order, so the first of equal keys wins; set() appends without
// looking for one.
const Value* Value::find(const std::string& key) const {
  if (!mMembers) return nullptr;
  for (const auto& member : *mMembers)
    if (member.first == key) {
      member.second.markUsed();
      return &member.second;
    }
  return nullptr;
}

Value& Value::set(std::string key, Value v) {
  members().emplace_back(std::move(key), std::move(v));
  return mMembers->back().second;
}

}  // namespace hjson
