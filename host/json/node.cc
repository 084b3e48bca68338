#include "json/node.h"

#include <algorithm>
#include <cstring>

namespace hjson {
namespace {

constexpr size_t kLinearKeyCheck = 16;  // objects larger than this check keys by hash
constexpr size_t kFirstBlock = 1024;
constexpr size_t kLargestBlock = 64 * 1024;

}  // namespace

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

const Node& Node::Children::operator[](size_t i) const {
  const Node* at = from;
  for (; i > 0; --i) at += at->mSpan;
  return *at;
}

const Node* Node::findMember(std::string_view key) const {
  for (const Node* at = this + 1, *end = this + mSpan; at != end; at += at->mSpan)
    if (at->mKeyLength == key.size() && (key.empty() || at->mKey[0] == key[0]) &&
        std::memcmp(at->mKey, key.data(), key.size()) == 0) {
      at->markUsed();
      return at;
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
  mKey = nullptr;
  mKeyLength = 0;
  mBlock = 0;
  mUsedInBlock = 0;
  mLarge.clear();
}

const char* NodeTree::keep(const char* s, size_t n) {
  if (n == 0) return "";
  size_t need = n + 1;
  char* to;
  if (need > kLargestBlock / 4) {
    mLarge.emplace_back(new char[need]);
    to = mLarge.back().get();
  } else {
    while (mBlock < mBlocks.size() && mUsedInBlock + need > mBlockSizes[mBlock]) {
      ++mBlock;
      mUsedInBlock = 0;
    }
    if (mBlock == mBlocks.size()) {
      size_t size = mBlocks.empty() ? kFirstBlock : std::min(mBlockSizes.back() * 2, kLargestBlock);
      size = std::max(size, need);  // a text longer than the next block's usual size
      mBlocks.emplace_back(new char[size]);
      mBlockSizes.push_back(size);
    }
    to = mBlocks[mBlock].get() + mUsedInBlock;
    mUsedInBlock += need;
  }
  std::memcpy(to, s, n);
  to[n] = '\0';
  return to;
}

bool NodeTree::key(const char* s, size_t n) {
  std::string_view key(s, n);
  if (!mOpen.empty()) {
    const Node& object = mNodes[mOpen.back()];
    size_t level = mOpen.size() - 1;
    if (object.mLength < kLinearKeyCheck) {
      // A key whose bit no member's key has is new without a look.
      if (object.mKeyBits & Node::keyBit(s, n))
          for (const Node* at = &object + 1, *end = mNodes.data() + mNodes.size(); at != end;
             at += at->mSpan)
          if (at->key() == key) return false;
    } else {
      if (mSeen.size() <= level) mSeen.resize(level + 1);
      std::unique_ptr<std::unordered_set<std::string_view>>& seen = mSeen[level];
      if (!seen) seen = std::make_unique<std::unordered_set<std::string_view>>();
      if (object.mLength == kLinearKeyCheck) {
        // Crossing into the large: the keys so far, then by hash from here on.
        seen->clear();
        for (const Node* at = &object + 1, *end = mNodes.data() + mNodes.size(); at != end;
             at += at->mSpan)
          seen->insert(at->key());
      }
      if (seen->count(key)) return false;
      mKey = keep(s, n);
      mKeyLength = n;
      seen->insert(std::string_view(mKey, n));
      return true;
    }
  }
  mKey = keep(s, n);
  mKeyLength = n;
  return true;
}

Node& NodeTree::add(uint8_t type, uint64_t place) {
  if (mOpen.empty() && !mMany) clear();  // a new value
  mNodes.emplace_back();
  Node& n = mNodes.back();
  n.mType = type;
  n.mPlace = place;
  if (!mOpen.empty()) {
    Node& parent = mNodes[mOpen.back()];
    ++parent.mLength;
    if (parent.mType == Value::kObject && mKey) {
      n.mKey = mKey;
      n.mKeyLength = static_cast<uint32_t>(mKeyLength);
      parent.mKeyBits |= Node::keyBit(mKey, mKeyLength);
    }
    mKey = nullptr;
    mKeyLength = 0;
  }
  return n;
}

void NodeTree::null(uint64_t place) { add(Value::kNull, place + 1); }

void NodeTree::boolean(bool b, uint64_t place) { add(Value::kBool, place + 1).mBool = b; }

void NodeTree::number(double d, uint64_t place) { add(Value::kNumber, place + 1).mNumber = d; }

void NodeTree::string(const char* s, size_t n, uint64_t place) {
  Node& node = add(Value::kString, place + 1);
  node.mText = keep(s, n);
  node.mLength = static_cast<uint32_t>(n);
}

void NodeTree::open(bool object, uint64_t place) {
  add(object ? Value::kObject : Value::kArray, place + 1);
  mOpen.push_back(static_cast<uint32_t>(mNodes.size() - 1));
}

bool NodeTree::close() {
  uint32_t at = mOpen.back();
  mNodes[at].mSpan = static_cast<uint32_t>(mNodes.size() - at);
  mOpen.pop_back();
  return mOpen.empty();
}

void NodeTree::settle() {
  for (uint32_t at : mOpen) mNodes[at].mSpan = static_cast<uint32_t>(mNodes.size() - at);
}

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
      out->add(v.type(), place);
      out->mOpen.push_back(static_cast<uint32_t>(out->mNodes.size() - 1));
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
