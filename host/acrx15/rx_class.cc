// Runtime class descriptors: registration by name, the parent links and deletion.
#include <algorithm>
#include <string>
#include <vector>

#include "acrx15/class_events.h"
#include "acrx15/fault.h"
#include "acrx15/module_code.h"
#include "acrx15/strict.h"
#include "acrx15/sys_registry.h"
#include "rxclass.h"

// The body behind a descriptor, created and freed with it. The parent is first kept as a name and
// becomes a pointer later, so a class may be registered before its parent.
struct AcRxClass::Data {
  std::string name, parentName, appName, dxfName;
  // These tell a name that was not given from an empty one: the accessors return null in the first
  // case and "" in the second.
  bool hasAppName = false, hasDxfName = false;
  int proxyFlags = 0, dwgVersion = 0, maintenanceVersion = 0;
  AcRxPseudoConstructor constructor = nullptr;
  AcRxClass* parent = nullptr;
  // The module whose code registered it (null: the host's own, or made where no
  // module call was under way).
  const void* owner = nullptr;
  // Each text is registered as lent at its first handing out: the texts never
  // change, so later calls cost nothing.
  bool nameLent = false, appNameLent = false, dxfNameLent = false;
};

namespace hostrx {
// Goes up when a descriptor is made, linked to a parent or deleted, so an unchanged value means
// the class links have not changed either.
uint64_t gClassTreeVersion = 0;
}  // namespace hostrx

// The one place that may make descriptors.
class AcRxClassRegistry {
 public:
  // Leaves the class unlinked and unregistered: the caller fills in the rest and enters it in both
  // classes and live. An absent parent name stays empty, which acrxBuildClassHierarchy takes as a
  // root.
  static AcRxClass* make(const char* name, const char* parentName) {
    ++hostrx::gClassTreeVersion;
    AcRxClass* cls = new AcRxClass;
    cls->mData->name = name;
    if (parentName) cls->mData->parentName = parentName;
    return cls;
  }
  static AcRxClass::Data& data(const AcRxClass* cls) { return *cls->mData; }
};

AcRxClass::AcRxClass() : mData(new Data) {}
// The texts must be unlent while they still exist, so this comes before mData is deleted.
AcRxClass::~AcRxClass() {
  if (mData->nameLent) hoststrict::unlend(mData->name.c_str());
  if (mData->appNameLent) hoststrict::unlend(mData->appName.c_str());
  if (mData->dxfNameLent) hoststrict::unlend(mData->dxfName.c_str());
  delete mData;
}

AcRxClass* AcRxClass::desc() { return hostrx::sysRegistry().classClass; }
AcRxClass* AcRxClass::isA() const { return desc(); }

// The texts are the descriptor's own: lent, never the caller's to free.
namespace {
// Both arguments must belong to the same descriptor text: the pointer returned is into text
// itself, and the flag is what later tells the destructor to unlend it.
const char* lent(const std::string& text, bool& isLent, const char* what) {
  if (!isLent) {
    hoststrict::lend(text.c_str(), what);
    isLent = true;
  }
  return text.c_str();
}
}  // namespace

const char* AcRxClass::name() const {
  return lent(mData->name, mData->nameLent, "the name of a runtime class");
}
const char* AcRxClass::appName() const {
  if (!mData->hasAppName) return nullptr;
  return lent(mData->appName, mData->appNameLent, "the application name of a runtime class");
}
const char* AcRxClass::dxfName() const {
  if (!mData->hasDxfName) return nullptr;
  return lent(mData->dxfName, mData->dxfNameLent, "the DXF name of a runtime class");
}
int AcRxClass::proxyFlags() const { return mData->proxyFlags; }
int AcRxClass::dwgVersion() const { return mData->dwgVersion; }
int AcRxClass::maintenanceVersion() const { return mData->maintenanceVersion; }
AcRxClass* AcRxClass::myParent() const { return mData->parent; }

// Follows the parent pointers, not the parent names, so a class registered through newAcRxClass
// has no ancestors until acrxBuildClassHierarchy has linked it. A class counts as derived from
// itself. With C under B under A, asking C about A compares B, then A, and gives true.
bool AcRxClass::isDerivedFrom(const AcRxClass* other) const {
  if (this == other) return other != nullptr;  // the usual answer, at once
  if (!other) return false;
  // Bounded, in case a damaged table links in a circle: no hierarchy is that deep.
  constexpr int kDeepest = 256;
  int steps = kDeepest;
  for (const AcRxClass* c = mData->parent; c && steps > 0; c = c->mData->parent, --steps)
    if (c == other) return true;
  return false;
}

AcRxObject* AcRxClass::create() const { return mData->constructor ? mData->constructor() : nullptr; }

namespace hostrx {

const void* classOwner(const AcRxClass* cls) {
  return cls ? AcRxClassRegistry::data(cls).owner : nullptr;
}

// A class belongs to the module if it was registered by it or if its constructor lies in the
// module's code, which catches classes with no recorded owner. The result is sorted by name so
// that it does not depend on the iteration order of live.
std::vector<AcRxClass*> classesOfModule(const void* module,
                                        const std::function<bool(const void* code)>& inModule) {
  std::vector<AcRxClass*> out;
  for (const AcRxClass* c : sysRegistry().live) {
    auto& d = AcRxClassRegistry::data(c);
    if (d.owner == module ||
        (d.constructor && inModule(reinterpret_cast<const void*>(d.constructor))))
      out.push_back(const_cast<AcRxClass*>(c));
  }
  std::sort(out.begin(), out.end(), [](AcRxClass* a, AcRxClass* b) {
    return AcRxClassRegistry::data(a).name < AcRxClassRegistry::data(b).name;
  });
  return out;
}

// Links the parent at once, so the parent must have been made before. The owner stays null, which
// marks the class as the host's own.
AcRxClass* makeBuiltInClass(SysRegistry& reg, const char* name, AcRxClass* parent) {
  AcRxClass* cls = AcRxClassRegistry::make(name, parent ? parent->name() : nullptr);
  AcRxClassRegistry::data(cls).parent = parent;
  // Counted again after make, because the parent link was set after that first step.
  ++gClassTreeVersion;
  reg.classes.atPut(name, cls);
  reg.live.insert(cls);
  return cls;
}

}  // namespace hostrx

// Registers a class by name, or returns the descriptor already registered under it; in that case
// the other arguments are ignored and the known class keeps its first values. An empty or null
// name gives null. The parent is recorded by name only, so acrxBuildClassHierarchy has to run
// before isDerivedFrom can see it.
AcRxClass* newAcRxClass(const char* className, const char* parentClassName, int dwgVersion,
                        int maintenanceVersion, int proxyFlags,
                        AcRxPseudoConstructor pseudoConstructor, const char* dxfName,
                        const char* appName) {
  if (!className || !*className) return nullptr;
  if (HOST_FAULT_ARMED("newAcRxClass"))
    if (const hostfault::Fault* f = hostfault::fire("newAcRxClass", {className}))
      if (f->kind == hostfault::Fault::kNull) return nullptr;
  hostrx::SysRegistry& reg = hostrx::sysRegistry();
  const hostrx::ModuleCode* code = hostrx::runningModuleCode();
  if (AcRxObject* existing = reg.classes.at(className)) {
    AcRxClass* known = static_cast<AcRxClass*>(existing);
    const void* owner = AcRxClassRegistry::data(known).owner;
    // Refused only when both owners are known and differ. A class without an owner, such as a
    // built-in one, is returned to whichever module asks, and a module asking again for its own
    // class gets it back.
    if (owner && code && code->module != owner) {
      // Each module has classes of its own: a second copy of a module under another
      // name would share the first one's descriptor, and lose it with that module.
      hoststrict::violation("newAcRxClass", std::string("class ") + className,
                            "registered already by module " + hostrx::moduleNameOf(owner) +
                                " (is this a second copy of it under another name?); refused");
      return nullptr;
    }
    return known;
  }
  AcRxClass* cls = AcRxClassRegistry::make(className, parentClassName);
  auto& d = AcRxClassRegistry::data(cls);
  d.dwgVersion = dwgVersion;
  d.maintenanceVersion = maintenanceVersion;
  d.proxyFlags = proxyFlags;
  d.constructor = pseudoConstructor;
  if (code) d.owner = code->module;
  if (dxfName) d.dxfName = dxfName, d.hasDxfName = true;
  if (appName) d.appName = appName, d.hasAppName = true;
  reg.classes.atPut(className, cls);
  reg.live.insert(cls);
  return cls;
}

AcRxClass* newAcRxClass(const char* className, const char* parentClassName, int proxyFlags,
                        AcRxPseudoConstructor pseudoConstructor, const char* dxfName,
                        const char* appName) {
  return newAcRxClass(className, parentClassName, 0, 0, proxyFlags, pseudoConstructor, dxfName,
                      appName);
}

// Links classes that have a parent name but no parent yet, so it may be called again after further
// registrations. If B names A before A is registered, this call leaves B alone and a later one
// links it. A class that names itself as parent is skipped, which would otherwise form a circle.
void acrxBuildClassHierarchy() {
  hostrx::SysRegistry& reg = hostrx::sysRegistry();
  for (const AcRxClass* c : reg.live) {
    auto& d = AcRxClassRegistry::data(c);
    if (d.parent || d.parentName.empty()) continue;
    AcRxObject* parent = reg.classes.at(d.parentName.c_str());
    if (parent && parent != c) {
      d.parent = static_cast<AcRxClass*>(parent);
      ++hostrx::gClassTreeVersion;
    }
  }
}

void deleteAcRxClass(AcRxClass* pClassObj) {
  if (!pClassObj) return;
  hostrx::SysRegistry& reg = hostrx::sysRegistry();
  // The pointer is only compared with the registered ones, not followed, so one that was already
  // deleted can be reported without touching its memory.
  if (!reg.live.count(pClassObj)) {
    hoststrict::violation("deleteAcRxClass", "class descriptor",
                          "not a registered class, or already deleted");
    return;
  }
  // Listeners run first, while the descriptor is still whole and registered, so they can read its
  // name and parent.
  for (hostrx::ClassDeletedListener listener : reg.listeners) listener(pClassObj);
  // The name is freed only if it still leads to this descriptor.
  if (reg.classes.at(pClassObj->name()) == pClassObj) reg.classes.remove(pClassObj->name());
  reg.live.erase(pClassObj);
  ++hostrx::gClassTreeVersion;
  // Classes derived from it lose their parent until it is registered again.
  for (const AcRxClass* c : reg.live) {
    auto& d = AcRxClassRegistry::data(c);
    // A dangling parent would be followed by the next isDerivedFrom. The parent name is kept, so
    // acrxBuildClassHierarchy can link the class again once a parent of that name is back.
    if (d.parent == pClassObj) d.parent = nullptr;
  }
  delete pClassObj;
}
