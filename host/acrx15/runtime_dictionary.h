// The host's runtime dictionary: string keys under a hash index, entry ids 1..n
// in key order (sorted) or in the order keys were first put. It never deletes
// the objects in it. Stand-in only.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "rxdict.h"

namespace hostrx {

class RuntimeDictionary : public AcRxDictionary {
 public:
  // tracked: a dictionary handed to a module, which must delete it.
  RuntimeDictionary(bool sorted, bool ignoreCase, bool tracked);
  ~RuntimeDictionary() override;
  // A deleted dictionary leaves a stand-in, so that another delete or a call
  // through it is a violation (deleted_objects.h).
  static void* operator new(size_t size);
  static void operator delete(void* p);

  AcRxObject* at(const char* key) const override;
  AcRxObject* at(Adesk::UInt32 id) const override;
  AcRxObject* atPut(const char* key, AcRxObject* pObject) override;
  AcRxObject* atPut(const char* key, AcRxObject* pObject, Adesk::UInt32& retId) override;
  AcRxObject* remove(const char* key) override;
  bool has(const char* key) const override;
  Adesk::UInt32 idAt(const char* key) const override;
  const char* keyAt(Adesk::UInt32 id) const override;
  Adesk::UInt32 numEntries() const override;
  AcRxDictionaryIterator* newIterator(AcRx::DictIterType type = AcRx::kDictSorted) override;
  bool deletesObjects() const override { return false; }
  bool isCaseSensitive() const override;
  bool isSorted() const override;

  // The entry slots in one walking order, for the iterator.
  struct Slot {
    std::string key;    // as first put
    std::string match;  // the key as compared (folded when ignoring case)
    AcRxObject* value = nullptr;
    bool live = false;
  };
  const Slot& slot(size_t i) const { return mSlots[i]; }
  std::vector<size_t> walkOrder(AcRx::DictIterType type) const;

 private:
  struct Deleted {};
  explicit RuntimeDictionary(Deleted);  // the stand-in a deleted dictionary leaves
  bool deleted(const char* operation) const;
  std::string matchKey(const char* key) const;
  // Lends a key's text to a module; unlendKeys forgets them all before the slots move or go.
  const char* lendKey(const std::string& key) const;
  void unlendKeys() const;
  const Slot* find(const char* key) const;
  void ensureOrder() const;
  void compact();

  bool mSorted, mIgnoreCase, mTracked;
  bool mDeleted = false;
  std::vector<Slot> mSlots;                         // in the order keys were first put
  std::unordered_map<std::string, size_t> mIndex;   // match key -> slot
  size_t mLive = 0;
  // Entry ids, rebuilt lazily: mOrder[id - 1] is a slot, mRank[slot] its id.
  mutable std::vector<size_t> mOrder;
  mutable std::vector<Adesk::UInt32> mRank;
  mutable bool mOrderValid = true;
  mutable std::vector<const char*> mLentKeys;
};

}  // namespace hostrx
