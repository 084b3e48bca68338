/*
 * Keeps the memory of deleted host objects, with a description of each, so that a later delete or
 * call through one can be named. destroyingWatched runs first, from the destructor, and leaves the
 * description in the store; keepDeleted then takes it over if the pointer is the same, and
 * reportDeletedUse looks it up.
 */
#include "acrx15/deleted_objects.h"

#include <cstdlib>
#include <deque>
#include <new>
#include <unordered_map>

#include "acrx15/strict.h"

namespace hoststrict {
namespace {

// Deleted ones kept before their memory goes back; older ones are freed.
constexpr size_t kKeptLimit = 65536;

struct Store {
  std::deque<void*> order;
  std::unordered_map<const void*, std::string> deleted;  // what each one was
  const void* lastDestroyed = nullptr;
  std::string lastWhat;
};

Store& store() {
  static Store* s = new Store;  // never destroyed: deletes may come after exit starts
  return *s;
}

}  // namespace

void* allocateWatched(size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  return p;
}

void destroyingWatched(const void* p, const char* kind) {
  Store& s = store();
  s.lastDestroyed = p;
  // Read before releaseAllocation below gives back the tracked allocation it describes.
  s.lastWhat = describeAllocation(p);
  if (s.lastWhat.empty()) s.lastWhat = kind;
  releaseAllocation(p, kind, "delete");
}

void keepDeleted(void* p) {
  if (!p) return;
  Store& s = store();
  if (s.deleted.count(p)) return;  // deleted again: kept already
  std::string what = s.lastDestroyed == p ? s.lastWhat : std::string("host object");
  s.lastDestroyed = nullptr;
  s.deleted.emplace(p, std::move(what));
  s.order.push_back(p);
  // The 65537th block pushes out the oldest, which leaves the map before it is freed: malloc may
  // hand its address to a live object.
  if (s.order.size() > kKeptLimit) {
    void* oldest = s.order.front();
    s.order.pop_front();
    s.deleted.erase(oldest);
    std::free(oldest);
  }
}

void reportDeletedUse(const char* operation, const void* p, const char* noun) {
  const Store& s = store();
  auto it = s.deleted.find(p);
  std::string what = it != s.deleted.end() ? it->second : std::string("host object");
  bool deleting = std::string(operation) == "delete";
  violation(operation, what + " (deleted)",
            std::string(deleting ? "delete of " : "use of ") + noun + " already deleted");
}

}  // namespace hoststrict
