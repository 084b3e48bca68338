// The system registry and the class table behind it. Made on first use, so that
// other libraries may register classes from their static initialisers; never
// destroyed, since modules and libraries may still call in while the process
// ends. Stand-in only.
#pragma once
#include <unordered_set>
#include <vector>

#include "acrx15/class_events.h"
#include "acrx15/runtime_dictionary.h"
#include "rxclass.h"
#include "rxkernel.h"

namespace hostrx {

struct SysRegistry {
  SysRegistry();

  RuntimeDictionary root;      // "ClassDictionary", "ServiceDictionary", ...
  RuntimeDictionary classes;   // class descriptors by name
  RuntimeDictionary services;  // "KernelServices"
  AcRxKernel* kernel = nullptr;
  AcRxClass* objectClass = nullptr;
  AcRxClass* classClass = nullptr;
  AcRxClass* dictionaryClass = nullptr;
  AcRxClass* kernelClass = nullptr;
  std::unordered_set<const AcRxClass*> live;  // every descriptor not yet deleted
  std::vector<ClassDeletedListener> listeners;
};

SysRegistry& sysRegistry();

// Made by the class and kernel files for the registry's constructor.
AcRxClass* makeBuiltInClass(SysRegistry& reg, const char* name, AcRxClass* parent);
AcRxKernel* makeKernel();

}  // namespace hostrx
