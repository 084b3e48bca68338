#include "acrx15/runtime_dictionary.h"

#include <algorithm>
#include <cctype>

#include "acrx15/strict.h"

namespace hostrx {
namespace {

const char* const kDictionaryKind = "runtime dictionary";
const hoststrict::KindDescription kDictionaries(kDictionaryKind, "delete");
const hoststrict::KindDescription kIterators("iterator", "delete");
const char* const kKeyLent = "a key of a runtime dictionary";

// Walks a snapshot of the entries taken when the iterator was made, so that
// changes to the dictionary during the walk cannot upset it.
class RuntimeDictionaryIterator : public AcRxDictionaryIterator {
 public:
  RuntimeDictionaryIterator(const RuntimeDictionary* dict, AcRx::DictIterType type) {
    std::vector<size_t> order = dict->walkOrder(type);
    mEntries.reserve(order.size());
    for (size_t slot : order) {
      const RuntimeDictionary::Slot& s = dict->slot(slot);
      mEntries.push_back(Entry{s.key, s.value, dict->idAt(s.key.c_str()), false});
    }
    hoststrict::trackAllocation(this, "iterator", "of a runtime dictionary");
  }
  ~RuntimeDictionaryIterator() override {
    hoststrict::releaseAllocation(this, "iterator", "delete");
    for (const Entry& e : mEntries)
      if (e.lent) hoststrict::unlend(e.key.c_str());
  }
  const char* key() const override {
    if (done()) return nullptr;
    const Entry& e = mEntries[mPos];
    if (!e.lent) {
      hoststrict::lend(e.key.c_str(), kKeyLent);
      e.lent = true;
    }
    return e.key.c_str();
  }
  AcRxObject* object() const override { return done() ? nullptr : mEntries[mPos].value; }
  Adesk::UInt32 id() const override { return done() ? 0 : mEntries[mPos].id; }
  bool done() const override { return mPos >= mEntries.size(); }
  bool next() override {
    if (!done()) ++mPos;
    return !done();
  }

 private:
  struct Entry {
    std::string key;
    AcRxObject* value;
    Adesk::UInt32 id;
    mutable bool lent = false;
  };
  std::vector<Entry> mEntries;  // never grows once made: the keys stay put
  size_t mPos = 0;
};

}  // namespace

RuntimeDictionary::RuntimeDictionary(bool sorted, bool ignoreCase, bool tracked)
    : mSorted(sorted), mIgnoreCase(ignoreCase), mTracked(tracked) {
  if (mTracked)
    hoststrict::trackAllocation(this, kDictionaryKind, sorted ? "(sorted)" : "(in order of entry)");
}

RuntimeDictionary::~RuntimeDictionary() {
  if (mTracked) hoststrict::releaseAllocation(this, kDictionaryKind, "delete");
  unlendKeys();
}

const char* RuntimeDictionary::lendKey(const std::string& key) const {
  const char* text = key.c_str();
  if (!hoststrict::lentAs(text)) {
    hoststrict::lend(text, kKeyLent);
    mLentKeys.push_back(text);
  }
  return text;
}

void RuntimeDictionary::unlendKeys() const {
  for (const char* text : mLentKeys) hoststrict::unlend(text);
  mLentKeys.clear();
}

std::string RuntimeDictionary::matchKey(const char* key) const {
  std::string k(key);
  if (mIgnoreCase)
    for (char& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return k;
}

const RuntimeDictionary::Slot* RuntimeDictionary::find(const char* key) const {
  if (!key) return nullptr;
  auto it = mIndex.find(matchKey(key));
  return it == mIndex.end() ? nullptr : &mSlots[it->second];
}

void RuntimeDictionary::ensureOrder() const {
  if (mOrderValid) return;
  mOrder.clear();
  mOrder.reserve(mLive);
  for (size_t i = 0; i < mSlots.size(); ++i)
    if (mSlots[i].live) mOrder.push_back(i);
  if (mSorted)
    std::sort(mOrder.begin(), mOrder.end(),
              [this](size_t a, size_t b) { return mSlots[a].match < mSlots[b].match; });
  mRank.assign(mSlots.size(), 0);
  for (size_t i = 0; i < mOrder.size(); ++i) mRank[mOrder[i]] = static_cast<Adesk::UInt32>(i + 1);
  mOrderValid = true;
}

// Drops the slots of removed keys once they outnumber the live ones.
void RuntimeDictionary::compact() {
  if (mSlots.size() - mLive <= mLive + 16) return;
  unlendKeys();
  std::vector<Slot> kept;
  kept.reserve(mLive);
  for (Slot& s : mSlots)
    if (s.live) kept.push_back(std::move(s));
  mSlots.swap(kept);
  mIndex.clear();
  for (size_t i = 0; i < mSlots.size(); ++i) mIndex[mSlots[i].match] = i;
  mOrderValid = false;
}

AcRxObject* RuntimeDictionary::at(const char* key) const {
  const Slot* s = find(key);
  return s ? s->value : nullptr;
}

AcRxObject* RuntimeDictionary::at(Adesk::UInt32 id) const {
  ensureOrder();
  if (id == 0 || id > mOrder.size()) return nullptr;
  return mSlots[mOrder[id - 1]].value;
}

AcRxObject* RuntimeDictionary::atPut(const char* key, AcRxObject* pObject) {
  if (!key) return nullptr;
  std::string match = matchKey(key);
  auto it = mIndex.find(match);
  if (it != mIndex.end()) {
    AcRxObject* old = mSlots[it->second].value;
    mSlots[it->second].value = pObject;
    return old;
  }
  mIndex.emplace(match, mSlots.size());
  Slot s;
  s.key = key;
  s.match = std::move(match);
  s.value = pObject;
  s.live = true;
  if (mSlots.size() == mSlots.capacity()) unlendKeys();  // the slots move
  mSlots.push_back(std::move(s));
  ++mLive;
  if (mOrderValid && !mSorted) {
    // A new key in order of entry just takes the next id.
    mOrder.push_back(mSlots.size() - 1);
    mRank.push_back(static_cast<Adesk::UInt32>(mOrder.size()));
  } else {
    mOrderValid = false;
  }
  return nullptr;
}

AcRxObject* RuntimeDictionary::atPut(const char* key, AcRxObject* pObject, Adesk::UInt32& retId) {
  AcRxObject* old = atPut(key, pObject);
  retId = idAt(key);
  return old;
}

AcRxObject* RuntimeDictionary::remove(const char* key) {
  if (!key) return nullptr;
  auto it = mIndex.find(matchKey(key));
  if (it == mIndex.end()) return nullptr;
  Slot& s = mSlots[it->second];
  AcRxObject* value = s.value;
  s.live = false;
  s.value = nullptr;
  mIndex.erase(it);
  --mLive;
  mOrderValid = false;
  compact();
  return value;
}

bool RuntimeDictionary::has(const char* key) const { return find(key) != nullptr; }

Adesk::UInt32 RuntimeDictionary::idAt(const char* key) const {
  const Slot* s = find(key);
  if (!s) return 0;
  ensureOrder();
  return mRank[static_cast<size_t>(s - mSlots.data())];
}

const char* RuntimeDictionary::keyAt(Adesk::UInt32 id) const {
  ensureOrder();
  if (id == 0 || id > mOrder.size()) return nullptr;
  return lendKey(mSlots[mOrder[id - 1]].key);
}

Adesk::UInt32 RuntimeDictionary::numEntries() const { return static_cast<Adesk::UInt32>(mLive); }

std::vector<size_t> RuntimeDictionary::walkOrder(AcRx::DictIterType type) const {
  std::vector<size_t> order;
  order.reserve(mLive);
  for (size_t i = 0; i < mSlots.size(); ++i)
    if (mSlots[i].live) order.push_back(i);
  if (type == AcRx::kDictSorted)
    std::sort(order.begin(), order.end(),
              [this](size_t a, size_t b) { return mSlots[a].match < mSlots[b].match; });
  return order;
}

AcRxDictionaryIterator* RuntimeDictionary::newIterator(AcRx::DictIterType type) {
  return new RuntimeDictionaryIterator(this, type);
}

}  // namespace hostrx
