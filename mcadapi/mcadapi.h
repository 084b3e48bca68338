/// \file
/// The mechanical assembly module's interface: components, their definitions and
/// their boundary representations, reached through keys that the caller gives back.
/// The assembly is the drawing's "assembly" (see the drawing file's doc); its one
/// master definition is named "Designer_Assemblies". Each call can be made to fail,
/// or to give a chosen status after it ran, with `--fault NAME=STATUS`
/// (`cadhost --help-faults`).
#pragma once
#include "adesk.h"
#include "gemat3d.h"

class AcDbDatabase;
class AcBrEntity;

/// The status word of every call: a call fails when bit 31 is set and any of bits
/// 17 to 29 is set; bits 17 to 29 are then the failure's code. 0 is success.
typedef Adesk::UInt32 AmiStatus;

/// Codes (bits 17 to 29) of this module's failures.
enum AmiStatusCode : Adesk::UInt32 {
  kAmiBadKeyCode = 0x7E1,       ///< a null, released or foreign key, or one of the other kind
  kAmiNoMasterCode = 0x7E2,     ///< no master definition of that name
  kAmiNotLeafCode = 0x7E3,      ///< a sub-assembly where a leaf is needed, or the reverse
  kAmiNoBrepCode = 0x7E4,       ///< a leaf without a solid, or one whose solid is gone
  kAmiBadPositionCode = 0x7E5,  ///< a position that is not an affine transform
  kAmiNoNameCode = 0x7E6,       ///< a component without a name
  kAmiNoDatabaseCode = 0x7E7,   ///< no drawing to read the assembly from
  kAmiNoChildrenCode = 0x7E8,   ///< a definition without components
};
/// The failing status of a code.
inline AmiStatus amiFailure(Adesk::UInt32 code) { return 0x80000000u | ((code & 0x1FFFu) << 17); }

/// A key handed out by the module; release() gives it back, once, before the
/// command returns.
/// \par Rule
/// Every host allocation is given back by the time the command returns, `mcadapi`
/// keys among them; a key released twice, or used after its release, is a contract
/// violation and the call fails with kAmiBadKeyCode (\ruletable: "every host
/// allocation is given back by the time the command returns").
class AmiObjectKey {
 public:
  /// Gives the key back.
  virtual void release() = 0;

 protected:
  /// Keys are given back with release(), not deleted.
  virtual ~AmiObjectKey() = default;
};
/// A component: an instance of a definition placed in its parent.
class AmiCompKey : public AmiObjectKey {};
/// A component definition: a sub-assembly or a leaf.
class AmiCompDefKey : public AmiObjectKey {};

/// The master definition of the named assembly ("Designer_Assemblies") of db; a
/// null db means the working drawing. A drawing without an assembly still has it,
/// with no components.
/// \return 0 and a new key in defKey; kAmiNoDatabaseCode with no drawing;
///         kAmiNoMasterCode for another name.
AmiStatus amiGetMasterCompDef(AmiCompDefKey*& defKey, AcDbDatabase* db, const char* name);
/// The components placed directly in a definition: a new[] array of count keys,
/// given back with delete[] after each key is released.
/// \return 0; kAmiBadKeyCode for a key that is no live definition key;
///         kAmiNotLeafCode for a leaf or a damaged component; kAmiNoChildrenCode for a
///         definition without components; kAmiBadPositionCode for a placement that is
///         not an affine transform.
/// \handout
AmiStatus amiGetCompDefChildren(AmiCompDefKey* defKey, long& count, AmiCompKey**& children);
/// The definition of a component, as a new key.
/// \return 0; kAmiBadKeyCode for a key that is no live component key.
AmiStatus amiGetCompDef(AmiCompKey* compKey, AmiCompDefKey*& defKey);
/// isLeaf non-zero for a definition without sub-components (the master definition
/// gives 0).
/// \return 0; kAmiBadKeyCode for a key that is no live definition key;
///         kAmiNotLeafCode for a damaged component, neither leaf nor sub-assembly.
AmiStatus amiIsCompDefLeafNode(AmiCompDefKey* defKey, int& isLeaf);
/// A new boundary representation entity of a leaf component, deleted by the caller.
/// \return 0; kAmiBadKeyCode for a null, released or foreign key; kAmiNoBrepCode for
///         a component without a solid, or one whose solid is gone.
/// \handout
AmiStatus amiGetBrepFromKey(AmiObjectKey* key, AcBrEntity*& brep);
/// The transform that places the component's definition in the current space: its
/// parents' placements times its own.
/// \return 0; kAmiBadKeyCode for a key that is no live component key;
///         kAmiBadPositionCode for a placement that is not four rows of four finite
///         numbers with the last row 0 0 0 1 (position unchanged).
AmiStatus amiGetCompPosition(AmiCompKey* compKey, AcGeMatrix3d& position);
/// The components placed directly in a sub-assembly, as amiGetCompDefChildren; a
/// sub-assembly with an empty list gives an empty array.
/// \return 0; kAmiBadKeyCode for a key that is no live component key;
///         kAmiNotLeafCode for a leaf; kAmiNoChildrenCode without a list;
///         kAmiBadPositionCode as amiGetCompPosition.
/// \handout
AmiStatus amiGetCompChildren(AmiCompKey* compKey, long& count, AmiCompKey**& children);
/// The component's name: a malloc'd text, given back with free.
/// \return 0; kAmiBadKeyCode for a key that is no live component key;
///         kAmiNoNameCode for a component without a name.
/// \handout
AmiStatus amiGetCompName(AmiCompKey* compKey, char*& name);
