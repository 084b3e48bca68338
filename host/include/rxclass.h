/// \file
/// Runtime class descriptors, registered by name in the "ClassDictionary".
#pragma once
#include "rxobject.h"

/// A runtime class's pseudo-constructor: a new object of the class.
typedef AcRxObject* (*AcRxPseudoConstructor)();

/// A runtime class descriptor, registered by name in the "ClassDictionary" of the
/// system registry. A class belongs to the module whose code registered it: the
/// module deletes it before it is unloaded, else the host deletes it, a contract
/// violation, and the class's objects in the drawing become proxies (\ruletable,
/// case `misuse/life: a class left registered at UNLOAD, its object in the drawing`).
class AcRxClass : public AcRxObject {
 public:
  /// The runtime class of AcRxClass.
  static AcRxClass* desc();
  /// The runtime class of AcRxClass.
  AcRxClass* isA() const override;

  /// The class's name, lent by the host: never freed.
  /// \lent
  const char* name() const;
  /// The application's name given at registration; may be null. Lent: never freed.
  const char* appName() const;
  /// The DXF name given at registration; may be null. Lent: never freed.
  const char* dxfName() const;
  /// The proxy flags given at registration.
  int proxyFlags() const;
  /// The drawing version given at registration (0 unless given).
  int dwgVersion() const;
  /// The maintenance version given at registration (0 unless given).
  int maintenanceVersion() const;
  /// The parent class; null until acrxBuildClassHierarchy links it (and again when
  /// the parent is deleted).
  AcRxClass* myParent() const;
  /// True when this class is other or derives from it, through the linked parents
  /// (false for null).
  bool isDerivedFrom(const AcRxClass* other) const;
  /// A new object of the class through its pseudo-constructor; null without one.
  /// \par Rule
  /// No exception leaves a class's constructor: the host catches it and goes on
  /// (\ruletable: "no exception leaves a command, an entry message or a class's constructor").
  AcRxObject* create() const;

  /// Deletes the descriptor (deleteAcRxClass does it for a module).
  ~AcRxClass() override;

 private:
  friend class AcRxClassRegistry;
  AcRxClass();
  struct Data;
  Data* mData;
};

/// Registers a class by name and parent name; the descriptor goes into the
/// "ClassDictionary" and the parent is linked by acrxBuildClassHierarchy. A name
/// already registered gives the existing descriptor (the new arguments are not used).
/// \return the descriptor; null for a null or empty name.
/// \par Rule
/// A class name belongs to one module: a name that another loaded module registered
/// (as a second copy of a module under another name does) gives null and a contract
/// violation (\ruletable, case `misuse/objects: a second copy of the module under
/// another name`).
/// \faultable{newAcRxClass}
AcRxClass* newAcRxClass(const char* className, const char* parentClassName,
                        int proxyFlags = 0, AcRxPseudoConstructor pseudoConstructor = nullptr,
                        const char* dxfName = nullptr, const char* appName = nullptr);
/// Registers a class as the other newAcRxClass, with a drawing and maintenance version.
/// \return the descriptor; null for a null or empty name, or a name of another module.
/// \faultable{newAcRxClass}
AcRxClass* newAcRxClass(const char* className, const char* parentClassName, int dwgVersion,
                        int maintenanceVersion, int proxyFlags = 0,
                        AcRxPseudoConstructor pseudoConstructor = nullptr,
                        const char* dxfName = nullptr, const char* appName = nullptr);
/// Links every class registered since the last call to its parent (by the parent
/// name given at registration, when that class is registered).
void acrxBuildClassHierarchy();
/// Removes a class from the "ClassDictionary" and deletes its descriptor; the
/// classes derived from it lose their parent until it is registered again. The
/// class's objects in a drawing become proxies. A null class does nothing; one that
/// is not registered (or deleted already) is a contract violation.
void deleteAcRxClass(AcRxClass* pClassObj);
