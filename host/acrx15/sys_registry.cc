/*
 * Builds the one registry and hands out its root, through which the class and service dictionaries
 * are reached by name.
 */
#include "acrx15/sys_registry.h"

#include "rxregsvc.h"

namespace hostrx {

SysRegistry::SysRegistry()
    : root(false, false, false), classes(false, false, false), services(false, false, false) {
  // AcRxObject comes first, as the other three take it as their parent.
  objectClass = makeBuiltInClass(*this, "AcRxObject", nullptr);
  classClass = makeBuiltInClass(*this, "AcRxClass", objectClass);
  dictionaryClass = makeBuiltInClass(*this, "AcRxDictionary", objectClass);
  kernelClass = makeBuiltInClass(*this, "AcRxKernel", objectClass);
  kernel = makeKernel();
  services.atPut("KernelServices", kernel);
  root.atPut("ClassDictionary", &classes);
  root.atPut("ServiceDictionary", &services);
}

SysRegistry& sysRegistry() {
  // The constructor must not call sysRegistry(): that would re-enter this initialisation, which is
  // undefined.
  static SysRegistry* reg = new SysRegistry;
  return *reg;
}

void addClassDeletedListener(ClassDeletedListener listener) {
  // Null is dropped; a listener added twice is stored twice.
  if (listener) sysRegistry().listeners.push_back(listener);
}

}  // namespace hostrx

AcRxDictionary* acrxSysRegistry() { return &hostrx::sysRegistry().root; }
