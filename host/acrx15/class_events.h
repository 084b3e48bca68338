// Notice to the other stand-in libraries that a runtime class is about to be
// deleted, so that the drawing can keep the objects of an absent class as proxies;
// and the count of changes to the class tree, so that they may keep what they
// learnt of it until it changes. Stand-in only.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

class AcRxClass;

namespace hostrx {
typedef void (*ClassDeletedListener)(const AcRxClass* cls);
void addClassDeletedListener(ClassDeletedListener listener);

// Grows whenever a descriptor is made or deleted or a parent link changes: facts
// about derivation learnt under one value hold while it stays.
extern uint64_t gClassTreeVersion;

// The module that registered a class (null: none known).
const void* classOwner(const AcRxClass* cls);
// The classes still registered that a module registered, or whose constructor
// lies in its code (inModule tells), by name: what the host deletes when the
// module goes and leaves them.
std::vector<AcRxClass*> classesOfModule(const void* module,
                                        const std::function<bool(const void* code)>& inModule);
}  // namespace hostrx
