// The drawing filer: what an object's dwgOutFields writes and dwgInFields reads,
// item after item in one order.
#pragma once
#include "acadstrc.h"
#include "adesk.h"
#include "dbid.h"
#include "gepnt3d.h"

namespace AcDb {
// Passes an object's data as a sequence of typed values whose calls carry no field names, so reads
// match writes by order and type alone. A writeInt16 followed by a writeDouble must be read back
// by readInt16 and then readDouble. Concrete filers supply the storage, and filerType lets an
// object tell a file, copy or undo pass apart.
enum FilerType { kFileFiler = 0, kCopyFiler = 1, kUndoFiler = 2 };
}

class AcDbDwgFiler {
 public:
  virtual ~AcDbDwgFiler();
  // Lets dwgInFields or dwgOutFields check once after a run of calls.
  virtual Acad::ErrorStatus filerStatus() const = 0;
  virtual AcDb::FilerType filerType() const = 0;
  virtual void setFilerStatus(Acad::ErrorStatus status) = 0;
  virtual void resetFilerStatus() = 0;

  virtual Acad::ErrorStatus readBool(bool* value) = 0;
  virtual Acad::ErrorStatus readInt16(Adesk::Int16* value) = 0;
  virtual Acad::ErrorStatus readInt32(Adesk::Int32* value) = 0;
  virtual Acad::ErrorStatus readDouble(double* value) = 0;
  // The text is the caller's, released with free.
  virtual Acad::ErrorStatus readString(char** value) = 0;
  virtual Acad::ErrorStatus readPoint3d(AcGePoint3d* value) = 0;
  // Ownership ids tie the object to its owner; soft pointers are mere references.
  virtual Acad::ErrorStatus readHardOwnershipId(AcDbObjectId* id) = 0;
  virtual Acad::ErrorStatus readSoftPointerId(AcDbObjectId* id) = 0;

  virtual Acad::ErrorStatus writeBool(bool value) = 0;
  virtual Acad::ErrorStatus writeInt16(Adesk::Int16 value) = 0;
  virtual Acad::ErrorStatus writeInt32(Adesk::Int32 value) = 0;
  virtual Acad::ErrorStatus writeDouble(double value) = 0;
  virtual Acad::ErrorStatus writeString(const char* value) = 0;
  virtual Acad::ErrorStatus writePoint3d(const AcGePoint3d& value) = 0;
  virtual Acad::ErrorStatus writeHardOwnershipId(const AcDbObjectId& id) = 0;
  virtual Acad::ErrorStatus writeSoftPointerId(const AcDbObjectId& id) = 0;

 protected:
  AcDbDwgFiler();
};
