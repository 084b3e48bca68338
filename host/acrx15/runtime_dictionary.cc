/*
 * Keeps entries in a vector of slots in the order their keys were first put, with a hash index
 * from match key to slot position. A removal leaves a dead slot behind, and compact later squeezes
 * the dead ones out. Entry ids are not stored with the slots: changes mark the order stale and the
 * next lookup by id rebuilds it. Key texts handed to callers are registered as lent and must be
 * unlent before the slots holding them move. Deleting a dictionary or an iterator builds a flagged
 * object in the same memory, whose calls report the use and return an empty answer.
 */
#include "acrx15/runtime_dictionary.h"

#include <algorithm>
#include <cctype>
#include <new>

#include "acrx15/deleted_objects.h"
#include "acrx15/strict.h"

namespace hostrx {
namespace {

const char* const kDictionaryKind = "runtime dictionary";
// Matched by text with the kind passed to trackAllocation. No give-back function is passed, so a
// dictionary given back another way is reported and then just untracked.
const hoststrict::KindDescription kDictionaries(kDictionaryKind, "delete");
const hoststrict::KindDescription kIterators("iterator", "delete");
const char* const kKeyLent = "a key of a runtime dictionary";

// Walks a snapshot of the entries taken when the iterator was made, so that
// changes to the dictionary during the walk cannot upset it.
class RuntimeDictionaryIterator : public AcRxDictionaryIterator {
 public:
  // Copies keys, values and ids up front. The reference into the slots stays good across idAt,
  // because that call may rebuild the id order but does not move a slot.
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
    if (deleted("delete")) return;
    hoststrict::destroyingWatched(this, "iterator");
    for (const Entry& e : mEntries)
      if (e.lent) hoststrict::unlend(e.key.c_str());
  }
  static void* operator new(size_t size) { return hoststrict::allocateWatched(size); }
  static void operator delete(void* p) {
    if (!p) return;
    hoststrict::keepDeleted(p);
    ::new (p) RuntimeDictionaryIterator();
  }
  // The text belongs to the iterator's own copy of the key, so it lasts until the iterator is
  // deleted, even if the dictionary drops the entry. The lent flag is mutable because this const
  // method registers the text at its first handing out.
  const char* key() const override {
    if (deleted("key") || done()) return nullptr;
    const Entry& e = mEntries[mPos];
    if (!e.lent) {
      hoststrict::lend(e.key.c_str(), kKeyLent);
      e.lent = true;
    }
    return e.key.c_str();
  }
  AcRxObject* object() const override {
    return deleted("object") || done() ? nullptr : mEntries[mPos].value;
  }
  Adesk::UInt32 id() const override { return deleted("id") || done() ? 0 : mEntries[mPos].id; }
  // A deleted iterator answers true, so a loop that tests done() ends.
  bool done() const override { return deleted("done") || mPos >= mEntries.size(); }
  // Returns whether an entry is current after the step. With two entries the first call gives
  // true, the second false, and further calls stay at the end and give false.
  bool next() override {
    if (deleted("next")) return false;
    if (!done()) ++mPos;
    return !done();
  }

 private:
  RuntimeDictionaryIterator() : mDeleted(true) {}  // the stand-in a deleted iterator leaves
  bool deleted(const char* operation) const {
    if (!mDeleted) return false;
    hoststrict::reportDeletedUse(operation, this, "an iterator");
    return true;
  }

  struct Entry {
    std::string key;
    AcRxObject* value;
    Adesk::UInt32 id;
    mutable bool lent = false;
  };
  std::vector<Entry> mEntries;  // never grows once made: the keys stay put
  size_t mPos = 0;
  bool mDeleted = false;
};

}  // namespace

// An untracked dictionary is not registered as an allocation, so it is not reported as outstanding
// when a command ends.
RuntimeDictionary::RuntimeDictionary(bool sorted, bool ignoreCase, bool tracked)
    : mSorted(sorted), mIgnoreCase(ignoreCase), mTracked(tracked) {
  if (mTracked)
    hoststrict::trackAllocation(this, kDictionaryKind, sorted ? "(sorted)" : "(in order of entry)");
}

RuntimeDictionary::RuntimeDictionary(Deleted)
    : mSorted(false), mIgnoreCase(false), mTracked(false), mDeleted(true) {}

RuntimeDictionary::~RuntimeDictionary() {
  if (deleted("delete")) return;
  if (mTracked) hoststrict::destroyingWatched(this, kDictionaryKind);
  unlendKeys();
}

void* RuntimeDictionary::operator new(size_t size) { return hoststrict::allocateWatched(size); }

void RuntimeDictionary::operator delete(void* p) {
  if (!p) return;
  hoststrict::keepDeleted(p);
  ::new (p) RuntimeDictionary(Deleted{});
}

bool RuntimeDictionary::deleted(const char* operation) const {
  if (!mDeleted) return false;
  hoststrict::reportDeletedUse(operation, this, "a runtime dictionary");
  return true;
}

bool RuntimeDictionary::isCaseSensitive() const { return !deleted("isCaseSensitive") && !mIgnoreCase; }
bool RuntimeDictionary::isSorted() const { return !deleted("isSorted") && mSorted; }

// Text already lent is not added to mLentKeys again, so the list holds one pointer per text
// however often keyAt is called.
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

// Folds byte by byte when case is ignored, so "Layer" and "LAYER" both become "layer". The cast to
// unsigned char is needed because tolower is undefined for negative values other than EOF.
std::string RuntimeDictionary::matchKey(const char* key) const {
  std::string k(key);
  if (mIgnoreCase)
    for (char& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return k;
}

// The result points into mSlots and is good until a slot is added or compact runs.
const RuntimeDictionary::Slot* RuntimeDictionary::find(const char* key) const {
  if (!key) return nullptr;
  auto it = mIndex.find(matchKey(key));
  return it == mIndex.end() ? nullptr : &mSlots[it->second];
}

// Rebuilds both directions of the id mapping from the live slots. In a sorted dictionary with "b",
// "a", "c" put in that order, mOrder becomes 1, 0, 2 and mRank becomes 2, 1, 3, so id 1 is "a" in
// slot 1. Dead slots keep rank 0, which is no valid id.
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
  // With 10 live slots, 26 dead ones are tolerated and 27 trigger the compaction. The constant
  // spares small dictionaries from being rebuilt at nearly every removal.
  if (mSlots.size() - mLive <= mLive + 16) return;
  // Must come before the moves: a short string may hold its text inside the Slot itself, so the
  // lent addresses would change.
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

// Null means either no such key or a key stored with a null object; has() tells them apart.
AcRxObject* RuntimeDictionary::at(const char* key) const {
  if (deleted("at")) return nullptr;
  const Slot* s = find(key);
  return s ? s->value : nullptr;
}

AcRxObject* RuntimeDictionary::at(Adesk::UInt32 id) const {
  if (deleted("at")) return nullptr;
  ensureOrder();
  if (id == 0 || id > mOrder.size()) return nullptr;
  return mSlots[mOrder[id - 1]].value;
}

// Putting a known key replaces the value alone: the spelling first put, the position and the id
// stay, and the old object is returned to the caller. For a new key the result is null.
AcRxObject* RuntimeDictionary::atPut(const char* key, AcRxObject* pObject) {
  if (deleted("atPut")) return nullptr;
  if (!key) return nullptr;
  std::string match = matchKey(key);
  auto it = mIndex.find(match);
  if (it != mIndex.end()) {
    AcRxObject* old = mSlots[it->second].value;
    mSlots[it->second].value = pObject;
    return old;
  }
  // The current size is the position the new slot takes in the push_back below.
  mIndex.emplace(match, mSlots.size());
  Slot s;
  s.key = key;
  s.match = std::move(match);
  s.value = pObject;
  s.live = true;
  if (mSlots.size() == mSlots.capacity()) unlendKeys();  // the slots move
  mSlots.push_back(std::move(s));
  ++mLive;
  // Sorted dictionaries cannot take this shortcut, since a new key may land in the middle and
  // shift the ids after it.
  if (mOrderValid && !mSorted) {
    // A new key in order of entry just takes the next id.
    mOrder.push_back(mSlots.size() - 1);
    mRank.push_back(static_cast<Adesk::UInt32>(mOrder.size()));
  } else {
    mOrderValid = false;
  }
  return nullptr;
}

// The id is looked up after the put, as a new key can change the order. A null key stores nothing
// and gives id 0.
AcRxObject* RuntimeDictionary::atPut(const char* key, AcRxObject* pObject, Adesk::UInt32& retId) {
  if (deleted("atPut")) {
    retId = 0;
    return nullptr;
  }
  AcRxObject* old = atPut(key, pObject);
  retId = idAt(key);
  return old;
}

// The ids of entries after the removed one drop by one at the next rebuild. The object is handed
// back, not deleted.
AcRxObject* RuntimeDictionary::remove(const char* key) {
  if (deleted("remove")) return nullptr;
  if (!key) return nullptr;
  auto it = mIndex.find(matchKey(key));
  if (it == mIndex.end()) return nullptr;
  Slot& s = mSlots[it->second];
  // Taken before compact, which may move the slots and leave s dangling.
  AcRxObject* value = s.value;
  s.live = false;
  s.value = nullptr;
  mIndex.erase(it);
  --mLive;
  mOrderValid = false;
  compact();
  return value;
}

bool RuntimeDictionary::has(const char* key) const {
  if (deleted("has")) return false; return find(key) != nullptr; }

Adesk::UInt32 RuntimeDictionary::idAt(const char* key) const {
  if (deleted("idAt")) return 0;
  const Slot* s = find(key);
  if (!s) return 0;
  ensureOrder();
  // The slot's index is its distance from the start of mSlots; ensureOrder moves no slots, so s
  // still holds.
  return mRank[static_cast<size_t>(s - mSlots.data())];
}

const char* RuntimeDictionary::keyAt(Adesk::UInt32 id) const {
  if (deleted("keyAt")) return nullptr;
  ensureOrder();
  if (id == 0 || id > mOrder.size()) return nullptr;
  // The text stays lent until the slots move or the dictionary goes, so a caller that needs it
  // longer has to copy it.
  return lendKey(mSlots[mOrder[id - 1]].key);
}

Adesk::UInt32 RuntimeDictionary::numEntries() const {
  return deleted("numEntries") ? 0 : static_cast<Adesk::UInt32>(mLive);
}

// Sorts by match key on request even if the dictionary itself is unsorted; then the walking order
// and the entry ids differ.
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
  if (deleted("newIterator")) return nullptr;
  return new RuntimeDictionaryIterator(this, type);
}

}  // namespace hostrx
