/*
 * Stores a value as a flat run of nodes, a container directly followed by its children. mSpan
 * counts a node and everything below it, so adding it steps to the next sibling. Keys and texts
 * lie in storage owned by the tree. A tree is filled with a key, then a value or an opened
 * container, up to the matching close; toValue turns a node back into a Value.
 */
#include "json/node.h"

#include <algorithm>
#include <cstring>

namespace hjson {
namespace {

constexpr size_t kFirstBlock = 1024;
constexpr size_t kLargestBlock = 64 * 1024;

}  // namespace

// The parse writes and the reader reads a node for every value of the file.
static_assert(sizeof(Node) <= 40, "a node stays small");

const char* Node::typeName() const {
  switch (mType) {
    case Value::kNull: return "null";
    case Value::kBool: return "boolean";
    case Value::kNumber: return "number";
    case Value::kString: return "string";
    case Value::kArray: return "array";
    case Value::kObject: return "object";
  }
  return "null";
}

// Walks over i siblings: when the first child has span 3, index 1 is at from + 3. The index is not
// checked against the number of children.
const Node& Node::Children::operator[](size_t i) const {
  const Node* at = from;
  for (; i > 0; --i) at += at->mSpan;
  return *at;
}

const Node* Node::findMember(std::string_view key) const {
  const char* k = key.data();
  size_t n = key.size();
  for (const Node* at = this + 1, *end = this + mSpan; at != end; at += at->mSpan) {
    if (at->mKeyLength != n || (n && at->mKey[0] != k[0])) continue;
    // Keys are short: compared here rather than by a call.
    size_t i = 1;
    while (i < n && at->mKey[i] == k[i]) ++i;
    // Also true for an empty key, where i starts past n.
    if (i >= n) return at;
  }
  return nullptr;
}

Value Node::toValue() const {
  Value v;
  switch (mType) {
    case Value::kNull: break;
    case Value::kBool: v = Value::boolean(mBool); break;
    case Value::kNumber: v = Value::number(mNumber); break;
    case Value::kString: v = Value::string(std::string(asString())); break;
    case Value::kArray:
      v = Value::array();
      v.items().reserve(mLength);
      for (const Node& item : items()) v.append(item.toValue());
      break;
    case Value::kObject:
      v = Value::object();
      v.members().reserve(mLength);
      for (const Node& member : members()) v.set(std::string(member.key()), member.toValue());
      break;
  }
  // Set last, since the assignments to v above replace the whole value, its place and used mark
  // included.
  if (hasPlace()) v.setPlace(place());
  if (mUsed) v.markUsed();
  return v;
}

NodeTree::NodeTree() = default;
NodeTree::NodeTree(NodeTree&&) noexcept = default;
NodeTree& NodeTree::operator=(NodeTree&&) noexcept = default;
NodeTree::~NodeTree() = default;

void NodeTree::clear() {
  mNodes.clear();
  mOpen.clear();
  mTop = kNoTop;
  mKey = nullptr;
  mKeyLength = 0;
  mBlock = 0;
  // The ordinary blocks are kept and refilled from the first, while large texts are freed, so
  // pointers to earlier texts must not be used after this.
  mFree = mBlocks.empty() ? nullptr : mBlocks[0].get();
  mFreeEnd = mBlocks.empty() ? nullptr : mFree + mBlockSizes[0];
  mLarge.clear();
}

const char* NodeTree::keepElsewhere(const char* s, size_t n) {
  size_t need = n + 1;
  char* to;
  // A text needing more than 16384 bytes, its end byte included, gets its own allocation, and the
  // current block keeps its free room.
  if (need > kLargestBlock / 4) {
    mLarge.emplace_back(new char[need]);
    to = mLarge.back().get();
  } else {
    // The next block that has the room, kept from value to value, or a new one.
    if (mFree) ++mBlock;
    while (mBlock < mBlocks.size() && need > mBlockSizes[mBlock]) ++mBlock;
    if (mBlock == mBlocks.size()) {
      size_t size = mBlocks.empty() ? kFirstBlock : std::min(mBlockSizes.back() * 2, kLargestBlock);
      size = std::max(size, need);  // a text longer than the next block's usual size
      mBlocks.emplace_back(new char[size]);
      mBlockSizes.push_back(size);
    }
    to = mBlocks[mBlock].get();
    mFree = to + need;
    mFreeEnd = to + mBlockSizes[mBlock];
  }
  std::memcpy(to, s, n);
  to[n] = '\0';
  return to;
}

bool NodeTree::keyOfLarge(const char* s, size_t n, uint64_t bit) {
  std::string_view key(s, n);
  const Node& object = mNodes[mTop];
  size_t level = mOpen.size() - 1;
  // One set per nesting level, so a large object inside another leaves the outer one's keys alone.
  if (mSeen.size() <= level) mSeen.resize(level + 1);
  KeySet& seen = mSeen[level];
  if (object.mLength == kLinearKeyCheck) {
    // Crossing into the large: the keys so far, then by hash from here on.
    seen.clear();
    // The object is still open and its mSpan not final, so the walk ends at the last node stored.
    for (const Node* at = &object + 1, *end = mNodes.data() + mNodes.size(); at != end;
         at += at->mSpan)
      seen.insert(at->key());
  }
  if (!seen.insert(key)) return false;
  mKey = keep(s, n);
  mKeyLength = n;
  mKeyBit = bit;
  return true;
}

// Gives containers still open a span up to the last node so far: with 7 nodes stored, one opened
// at index 2 gets 5.
void NodeTree::settle() {
  for (uint32_t at : mOpen) mNodes[at].mSpan = static_cast<uint32_t>(mNodes.size() - at);
}

// v must lie in another tree, since clearing or growing mNodes would invalidate it. Spans are
// relative and stay right in the copy, but key and text pointers must be redirected to this tree's
// own storage.
void NodeTree::copy(const Node& v) {
  if (!mMany) clear();
  size_t first = mNodes.size();
  mNodes.insert(mNodes.end(), &v, &v + v.mSpan);
  for (size_t i = first; i < mNodes.size(); ++i) {
    Node& n = mNodes[i];
    if (n.mKeyLength) n.mKey = keep(n.mKey, n.mKeyLength);
    if (n.mType == Value::kString && n.mLength) n.mText = keep(n.mText, n.mLength);
  }
}

void NodeTree::build(const Value& v, NodeTree* out, const std::string* key) {
  // Passed as the offset plus one, so that 0 can mean no place.
  uint64_t place = v.hasPlace() ? v.place() + 1 : 0;
  if (key) out->key(key->data(), key->size());
  switch (v.type()) {
    case Value::kNull: out->add(Value::kNull, place); break;
    case Value::kBool: out->add(Value::kBool, place).mBool = v.asBool(); break;
    case Value::kNumber: out->add(Value::kNumber, place).mNumber = v.asNumber(); break;
    case Value::kString: {
      Node& n = out->add(Value::kString, place);
      n.mText = out->keep(v.asString().data(), v.asString().size());
      n.mLength = static_cast<uint32_t>(v.asString().size());
      break;
    }
    case Value::kArray:
    case Value::kObject:
      out->openAt(v.type(), place);
      if (v.isArray())
        for (const Value& item : v.items()) build(item, out, nullptr);
      else
        for (const auto& member : v.members()) build(member.second, out, &member.first);
      out->close();
      break;
  }
}

void NodeTree::fromValue(const Value& v, NodeTree* out) {
  out->clear();
  build(v, out, nullptr);
}

}  // namespace hjson
