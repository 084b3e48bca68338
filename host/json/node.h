// One entry of the drawing file as flat data: its values in one array of nodes
// in the order of the text (a container followed by its subtree) and their texts
// in blocks that the tree keeps, so that reading entry after entry into the same
// tree allocates nothing once it has grown to the largest entry.
#pragma once
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.h"
#include "json/key_set.h"

namespace hjson {

class Node {
 public:
  typedef Value::Type Type;

  Type type() const { return static_cast<Type>(mType); }
  bool isNull() const { return mType == Value::kNull; }
  bool isBool() const { return mType == Value::kBool; }
  bool isNumber() const { return mType == Value::kNumber; }
  bool isString() const { return mType == Value::kString; }
  bool isArray() const { return mType == Value::kArray; }
  bool isObject() const { return mType == Value::kObject; }
  const char* typeName() const;

  bool asBool() const { return mBool; }
  double asNumber() const { return mType == Value::kNumber ? mNumber : 0; }
  // Empty for a value that is no string; text() is the same, ended by a zero byte.
  std::string_view asString() const {
    return mType == Value::kString ? std::string_view(mText, mLength) : std::string_view();
  }
  const char* text() const { return mType == Value::kString ? mText : ""; }
  // The key of an object's member; empty for an item of a list.
  std::string_view key() const { return {mKey, mKeyLength}; }

  // The items of a list or the members of an object, in the order of the text.
  class Iterator {
   public:
    explicit Iterator(const Node* at) : mAt(at) {}
    const Node& operator*() const { return *mAt; }
    const Node* operator->() const { return mAt; }
    Iterator& operator++() {
      mAt += mAt->mSpan;
      return *this;
    }
    bool operator!=(const Iterator& other) const { return mAt != other.mAt; }
    bool operator==(const Iterator& other) const { return mAt == other.mAt; }

   private:
    const Node* mAt;
  };
  struct Children {
    const Node* from;
    const Node* to;
    size_t count;
    Iterator begin() const { return Iterator(from); }
    Iterator end() const { return Iterator(to); }
    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    const Node& operator[](size_t i) const;  // walks to the item: for short lists
  };
  Children children() const {
    bool container = isArray() || isObject();
    return {this + 1, this + mSpan, container ? mLength : 0};
  }
  Children items() const { return children(); }
  Children members() const { return children(); }
  // The member of that key, marked used; null when absent.
  const Node* find(std::string_view key) const {
    const Node* member = peek(key);
    if (member) member->markUsed();
    return member;
  }
  // The same, unmarked: a look that is not the reading of the member.
  const Node* peek(std::string_view key) const {
    if (mType != Value::kObject || !(mKeyBits & keyBit(key.data(), key.size()))) return nullptr;
    return findMember(key);
  }

  bool hasPlace() const { return mPlace != 0; }
  uint64_t place() const { return mPlace - 1; }
  bool used() const { return mUsed; }
  void markUsed() const { mUsed = true; }

  // A copy that outlives the tree (kept data), places and marks included.
  Value toValue() const;

 private:
  friend class NodeTree;
  const Node* findMember(std::string_view key) const;
  // A bit of each member's key, so that a key no member has is told at once.
  static uint64_t keyBit(const char* key, size_t n) {
    return n ? uint64_t(1) << ((n * 7 + static_cast<unsigned char>(key[0]) +
                                static_cast<unsigned char>(key[n - 1]) * 3) & 63)
             : 1;
  }
  const char* mKey = "";
  // One of them, by the type: 40 bytes a node.
  union {
    double mNumber = 0;
    uint64_t mKeyBits;   // an object: the keyBit of every member
    const char* mText;   // a string, ended by a zero byte
  };
  uint64_t mPlace = 0;  // offset + 1; 0 for none
  uint32_t mKeyLength = 0;
  uint32_t mLength = 0;  // of the text, or the number of children
  uint32_t mSpan = 1;    // this node and its subtree
  uint8_t mType = Value::kNull;
  bool mBool = false;
  mutable bool mUsed = false;
};

// Builds one value, then another in its place. The nodes and texts of the last
// value stay valid until clear() or the next value begins.
class NodeTree {
 public:
  NodeTree();
  NodeTree(NodeTree&&) noexcept;
  NodeTree& operator=(NodeTree&&) noexcept;
  ~NodeTree();

  void clear();
  bool empty() const { return mNodes.empty(); }
  const Node& root() const { return mNodes.front(); }
  // Values one after another (a batch of entries): a new value no longer replaces
  // the last, each is found by the index of its root node, and clear() ends them
  // all. Nodes stay where they are only while no value is added.
  void keepValues() { mMany = true; }
  size_t size() const { return mNodes.size(); }
  const Node& at(size_t index) const { return mNodes[index]; }
  // A copy of v from another tree as the next value, its texts, places and marks
  // included.
  void copy(const Node& v);
  // Whether a container is open (a value is being built).
  bool building() const { return !mOpen.empty(); }

  // The key of the next member of the open object. False when the object has it
  // already. Inline with the values below: the parse puts every value of the file
  // through them.
  bool key(const char* s, size_t n) {
    uint64_t bit = Node::keyBit(s, n);
    if (mTop != kNoTop) {
      const Node& object = mNodes[mTop];
      if (object.mLength >= kLinearKeyCheck) return keyOfLarge(s, n, bit);
      // A key whose bit no member's key has is new without a look.
      if (object.mKeyBits & bit)
        for (const Node* at = &object + 1, *end = mNodes.data() + mNodes.size(); at != end;
             at += at->mSpan)
          if (at->mKeyLength == n && std::memcmp(at->mKey, s, n) == 0) return false;
    }
    mKey = keep(s, n);
    mKeyLength = n;
    mKeyBit = bit;
    return true;
  }
  void null(uint64_t place) { add(Value::kNull, place + 1); }
  void boolean(bool b, uint64_t place) { add(Value::kBool, place + 1).mBool = b; }
  void number(double d, uint64_t place) { add(Value::kNumber, place + 1).mNumber = d; }
  void string(const char* s, size_t n, uint64_t place) {
    const char* text = keep(s, n);
    Node& node = add(Value::kString, place + 1);
    node.mText = text;
    node.mLength = static_cast<uint32_t>(n);
  }
  void open(bool object, uint64_t place) { openAt(object ? Value::kObject : Value::kArray, place + 1); }
  // Closes the innermost open container; true when that was the whole value.
  bool close() {
    mNodes[mTop].mSpan = static_cast<uint32_t>(mNodes.size() - mTop);
    mOpen.pop_back();
    mTop = mOpen.empty() ? kNoTop : mOpen.back();
    return mTop == kNoTop;
  }
  // Makes the open containers' extent cover what they hold so far, so that an
  // object still being read can be looked into.
  void settle();

  // The tree of a value made in code (tests, values handed over whole).
  static void fromValue(const Value& v, NodeTree* out);

 private:
  static constexpr size_t kLinearKeyCheck = 16;  // objects larger than this check keys by hash
  static void build(const Value& v, NodeTree* out, const std::string* key);
  bool keyOfLarge(const char* s, size_t n, uint64_t bit);
  // A node of the value being built; place is the offset + 1, 0 for none.
  Node& add(uint8_t type, uint64_t place) {
    if (mTop == kNoTop && !mMany) clear();  // a new value
    mNodes.emplace_back();
    Node& n = mNodes.back();
    n.mType = type;
    n.mPlace = place;
    if (mTop != kNoTop) {
      Node& parent = mNodes[mTop];
      ++parent.mLength;
      if (mKey) {  // only an object's member has one
        n.mKey = mKey;
        n.mKeyLength = static_cast<uint32_t>(mKeyLength);
        parent.mKeyBits |= mKeyBit;
        mKey = nullptr;
      }
    }
    return n;
  }
  void openAt(uint8_t type, uint64_t place) {
    add(type, place);
    mTop = static_cast<uint32_t>(mNodes.size() - 1);
    mOpen.push_back(mTop);
  }
  // A copy of the text, ended by a zero byte, in the current block when it fits.
  const char* keep(const char* s, size_t n) {
    if (n == 0) return "";
    if (n < static_cast<size_t>(mFreeEnd - mFree)) {
      char* to = mFree;
      mFree += n + 1;
      std::memcpy(to, s, n);
      to[n] = '\0';
      return to;
    }
    return keepElsewhere(s, n);
  }
  const char* keepElsewhere(const char* s, size_t n);

  std::vector<Node> mNodes;
  static constexpr uint32_t kNoTop = UINT32_MAX;
  std::vector<uint32_t> mOpen;  // indices of the open containers
  uint32_t mTop = kNoTop;       // the innermost of them
  bool mMany = false;
  // The key of the next member, and its bit.
  const char* mKey = nullptr;
  size_t mKeyLength = 0;
  uint64_t mKeyBit = 0;
  // Texts: blocks kept from value to value; a text too long for a block gets
  // one of its own, released when the tree is cleared.
  std::vector<std::unique_ptr<char[]>> mBlocks;
  std::vector<size_t> mBlockSizes;
  size_t mBlock = 0;
  char* mFree = nullptr;     // the free room of block mBlock
  char* mFreeEnd = nullptr;
  std::vector<std::unique_ptr<char[]>> mLarge;
  // Large objects check their keys by hash; a set per level, kept for reuse.
  std::vector<KeySet> mSeen;
};

}  // namespace hjson
