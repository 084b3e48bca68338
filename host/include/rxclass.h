// Runtime class descriptors, registered by name in the "ClassDictionary".
#pragma once
#include "rxobject.h"

typedef AcRxObject* (*AcRxPseudoConstructor)();

class AcRxClass : public AcRxObject {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;

  const char* name() const;
  const char* appName() const;     // may be null
  const char* dxfName() const;     // may be null
  int proxyFlags() const;
  int dwgVersion() const;
  int maintenanceVersion() const;
  AcRxClass* myParent() const;     // null until acrxBuildClassHierarchy links it
  bool isDerivedFrom(const AcRxClass* other) const;
  // A new object of the class through its pseudo-constructor; null without one.
  AcRxObject* create() const;

  ~AcRxClass() override;

 private:
  friend class AcRxClassRegistry;
  AcRxClass();
  struct Data;
  Data* mData;
};

// Registers a class by name and parent name; the descriptor goes into the
// "ClassDictionary". A name already registered gives the existing descriptor.
AcRxClass* newAcRxClass(const char* className, const char* parentClassName,
                        int proxyFlags = 0, AcRxPseudoConstructor pseudoConstructor = nullptr,
                        const char* dxfName = nullptr, const char* appName = nullptr);
AcRxClass* newAcRxClass(const char* className, const char* parentClassName, int dwgVersion,
                        int maintenanceVersion, int proxyFlags = 0,
                        AcRxPseudoConstructor pseudoConstructor = nullptr,
                        const char* dxfName = nullptr, const char* appName = nullptr);
// Links every class registered since the last call to its parent.
void acrxBuildClassHierarchy();
// Removes a class from the "ClassDictionary" and deletes its descriptor.
void deleteAcRxClass(AcRxClass* pClassObj);
