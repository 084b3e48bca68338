// The root runtime class and the abstract dictionary and kernel bases.
#include "acrx15/sys_registry.h"
#include "rxkernel.h"

AcRxObject::AcRxObject() = default;
AcRxObject::~AcRxObject() = default;

AcRxClass* AcRxObject::desc() { return hostrx::sysRegistry().objectClass; }
AcRxClass* AcRxObject::isA() const { return desc(); }

// isA() is virtual, so the test starts from the object's actual class. A null aClass gives false,
// also when the object's own descriptor is null.
bool AcRxObject::isKindOf(const AcRxClass* aClass) const {
  const AcRxClass* mine = isA();
  if (mine == aClass) return mine != nullptr;  // the usual answer, without a call
  return mine && mine->isDerivedFrom(aClass);
}

// A plain runtime object has nothing to copy or compare but its identity.
AcRxObject* AcRxObject::clone() const { return nullptr; }
Acad::ErrorStatus AcRxObject::copyFrom(const AcRxObject* other) { return Acad::eNotApplicable; }
// Two distinct objects are unequal whatever they hold, unless a derived class overrides this.
bool AcRxObject::isEqualTo(const AcRxObject* other) const { return this == other; }
AcRx::Ordering AcRxObject::comparedTo(const AcRxObject* other) const { return AcRx::kNotOrderable; }

AcRxDictionaryIterator::AcRxDictionaryIterator() = default;
AcRxDictionaryIterator::~AcRxDictionaryIterator() = default;

AcRxDictionary::AcRxDictionary() = default;
AcRxDictionary::~AcRxDictionary() = default;
AcRxClass* AcRxDictionary::desc() { return hostrx::sysRegistry().dictionaryClass; }
AcRxClass* AcRxDictionary::isA() const { return desc(); }
// The decision rests on the descriptors' parent links, not on C++ type information: a class whose
// parent is not linked yet fails the cast even if its C++ type derives from AcRxDictionary. Null
// in gives null out.
AcRxDictionary* AcRxDictionary::cast(const AcRxObject* p) {
  return p && p->isKindOf(desc()) ? static_cast<AcRxDictionary*>(const_cast<AcRxObject*>(p)) : nullptr;
}

AcRxKernel::AcRxKernel() = default;
AcRxClass* AcRxKernel::desc() { return hostrx::sysRegistry().kernelClass; }
AcRxClass* AcRxKernel::isA() const { return desc(); }
// Works as AcRxDictionary::cast() does, so the static_cast is right only if the descriptors mirror
// the C++ inheritance.
AcRxKernel* AcRxKernel::cast(const AcRxObject* p) {
  return p && p->isKindOf(desc()) ? static_cast<AcRxKernel*>(const_cast<AcRxObject*>(p)) : nullptr;
}
