// What modules declare about themselves at initialisation, by module handle.
#include "acrx15/app_flags.h"

#include <unordered_map>

#include "rxregsvc.h"

namespace hostrx {
namespace {

// A module that declared nothing, or only one of the two, counts as false for the rest.
struct AppFlags {
  bool unlocked = false;
  bool mdiAware = false;
};

std::unordered_map<const void*, AppFlags>& apps() {
  // Never freed, so it can still be used while static objects are destroyed at exit.
  static auto* table = new std::unordered_map<const void*, AppFlags>;
  return *table;
}

}  // namespace

bool isUnlocked(const void* appId) {
  // find, unlike [], adds no entry for a handle that is merely asked about.
  auto it = apps().find(appId);
  return it != apps().end() && it->second.unlocked;
}

bool isMDIAware(const void* appId) {
  auto it = apps().find(appId);
  return it != apps().end() && it->second.mdiAware;
}

// Without this, a later module given the same handle value would inherit the flags.
void forgetApp(const void* appId) { apps().erase(appId); }

}  // namespace hostrx

bool acrxUnlockApplication(void* appId) {
  if (!appId) return false;
  hostrx::apps()[appId].unlocked = true;
  return true;
}

bool acrxRegisterAppMDIAware(void* appId) {
  if (!appId) return false;
  hostrx::apps()[appId].mdiAware = true;
  return true;
}
