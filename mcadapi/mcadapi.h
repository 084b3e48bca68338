// The mechanical assembly module's interface: components, their definitions and
// their boundary representations, reached through keys that the caller gives back.
#pragma once
#include "adesk.h"
#include "gemat3d.h"

class AcDbDatabase;
class AcBrEntity;

// The status word of every call: a call fails when bit 31 is set and any of bits
// 17 to 29 is set; bits 17 to 29 are then the failure's code. 0 is success.
typedef Adesk::UInt32 AmiStatus;

// Codes (bits 17 to 29) of this module's failures.
enum AmiStatusCode : Adesk::UInt32 {
  kAmiBadKeyCode = 0x7E1,       // a null, released or foreign key
  kAmiNoMasterCode = 0x7E2,     // no master definition of that name
  kAmiNotLeafCode = 0x7E3,      // a sub-assembly where a leaf is needed, or the reverse
  kAmiNoBrepCode = 0x7E4,       // a leaf without a solid, or one whose solid is gone
  kAmiBadPositionCode = 0x7E5,  // a position that is not an affine transform
  kAmiNoNameCode = 0x7E6,       // a component without a name
  kAmiNoDatabaseCode = 0x7E7,   // no drawing to read the assembly from
  kAmiNoChildrenCode = 0x7E8,   // a definition without components
};
// The failing status of a code.
inline AmiStatus amiFailure(Adesk::UInt32 code) { return 0x80000000u | ((code & 0x1FFFu) << 17); }

// A key handed out by the module; release() gives it back, once.
class AmiObjectKey {
 public:
  virtual void release() = 0;

 protected:
  virtual ~AmiObjectKey() = default;
};
// A component: an instance of a definition placed in its parent.
class AmiCompKey : public AmiObjectKey {};
// A component definition: a sub-assembly or a leaf.
class AmiCompDefKey : public AmiObjectKey {};

// The master definition of the named assembly ("Designer_Assemblies") of db; a
// null db means the working drawing.
AmiStatus amiGetMasterCompDef(AmiCompDefKey*& defKey, AcDbDatabase* db, const char* name);
// The components placed directly in a definition: a new[] array of count keys,
// given back with delete[] after each key is released.
AmiStatus amiGetCompDefChildren(AmiCompDefKey* defKey, long& count, AmiCompKey**& children);
AmiStatus amiGetCompDef(AmiCompKey* compKey, AmiCompDefKey*& defKey);
// isLeaf non-zero for a definition without sub-components.
AmiStatus amiIsCompDefLeafNode(AmiCompDefKey* defKey, int& isLeaf);
// A new boundary representation entity of a leaf component, deleted by the caller.
AmiStatus amiGetBrepFromKey(AmiObjectKey* key, AcBrEntity*& brep);
// The transform that places the component's definition in the current space.
AmiStatus amiGetCompPosition(AmiCompKey* compKey, AcGeMatrix3d& position);
// The components placed directly in a sub-assembly, as amiGetCompDefChildren.
AmiStatus amiGetCompChildren(AmiCompKey* compKey, long& count, AmiCompKey**& children);
// The component's name: a malloc'd text, given back with free.
AmiStatus amiGetCompName(AmiCompKey* compKey, char*& name);
