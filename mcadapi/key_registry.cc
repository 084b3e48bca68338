// Keys: live ones are tracked by the strict host; released ones stay in memory,
// marked dead, in a bounded first-in first-out quarantine, so that a second
// release or a later use is reported instead of touching freed memory.
#include "key_registry.h"

#include <deque>
#include <unordered_map>

#include "acrx15/strict.h"

namespace mcadapi {
namespace {

const char kKeyKind[] = "mcadapi key";
const hoststrict::KindDescription kKeys(kKeyKind, "release()");

struct Registry {
  // Every key in memory, live or dead, by the address the caller holds.
  std::unordered_map<const AmiObjectKey*, KeyBase*> keys;
  std::deque<KeyBase*> quarantine;  // dead keys, oldest first

  ~Registry() {
    // The library is going away: nothing may call a key after this.
    for (auto& entry : keys) delete entry.second;
  }

  void add(KeyBase* key) {
    keys[key->object()] = key;
    hoststrict::trackAllocation(key->object(), kKeyKind, key->data.name);
  }

  void release(KeyBase* key) {
    if (key->data.dead) {
      hoststrict::violation("release", std::string(kKeyKind) + " " + key->data.name,
                            "released twice");
      return;
    }
    hoststrict::releaseAllocation(key->object(), kKeyKind, "release");
    key->data.dead = true;
    quarantine.push_back(key);
    if (quarantine.size() > kQuarantineSize) {
      KeyBase* oldest = quarantine.front();
      quarantine.pop_front();
      keys.erase(oldest->object());
      delete oldest;
    }
  }
};

Registry& registry() {
  static Registry r;
  return r;
}

template <class Interface>
class Key final : public Interface, public KeyBase {
 public:
  explicit Key(const KeyData& d) { data = d; }
  void release() override { registry().release(this); }
  AmiObjectKey* object() override { return this; }
};

}  // namespace

AmiCompKey* newCompKey(const KeyData& data) {
  auto* key = new Key<AmiCompKey>(data);
  key->data.kind = KeyData::kComponent;
  registry().add(key);
  return key;
}

AmiCompDefKey* newDefKey(const KeyData& data) {
  auto* key = new Key<AmiCompDefKey>(data);
  key->data.kind = KeyData::kDefinition;
  registry().add(key);
  return key;
}

KeyData* liveKey(const AmiObjectKey* key, const char* operation) {
  if (!key) return nullptr;
  Registry& r = registry();
  auto it = r.keys.find(key);
  if (it == r.keys.end()) {
    hoststrict::violation(operation, kKeyKind, "released key used");
    return nullptr;
  }
  if (it->second->data.dead) {
    hoststrict::violation(operation, std::string(kKeyKind) + " " + it->second->data.name,
                          "released key used");
    return nullptr;
  }
  return &it->second->data;
}

}  // namespace mcadapi
