// Notice to the other stand-in libraries that a runtime class is about to be
// deleted, so that the drawing can keep the objects of an absent class as proxies.
// Stand-in only.
#pragma once

class AcRxClass;

namespace hostrx {
typedef void (*ClassDeletedListener)(const AcRxClass* cls);
void addClassDeletedListener(ClassDeletedListener listener);
}  // namespace hostrx
