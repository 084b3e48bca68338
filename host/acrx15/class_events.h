// Notice to the other stand-in libraries that a runtime class is about to be
// deleted, so that the drawing can keep the objects of an absent class as proxies;
// and the count of changes to the class tree, so that they may keep what they
// learnt of it until it changes. Stand-in only.
#pragma once
#include <cstdint>

class AcRxClass;

namespace hostrx {
typedef void (*ClassDeletedListener)(const AcRxClass* cls);
void addClassDeletedListener(ClassDeletedListener listener);

// Grows whenever a descriptor is made or deleted or a parent link changes: facts
// about derivation learnt under one value hold while it stays.
extern uint64_t gClassTreeVersion;
}  // namespace hostrx
