// Handles and object ids. An id names one object of a database for the life of
// the database; it stays valid after the object is erased or handed over.
#pragma once
#include <cstddef>
#include "adesk.h"

class AcDbDatabase;
class AcDbStub;  // the database's record of one object

namespace AcDb {
enum OpenMode { kForRead = 0, kForWrite = 1, kForNotify = 2 };
enum Visibility { kVisible = 0, kInvisible = 1 };
}  // namespace AcDb

class AcDbHandle {
 public:
  AcDbHandle() = default;
  explicit AcDbHandle(Adesk::UInt64 value) : mValue(value) {}
  bool isNull() const { return mValue == 0; }
  Adesk::UInt64 value() const { return mValue; }
  // Upper-case hexadecimal into a buffer of at least 17 characters.
  void getIntoAsciiBuffer(char* buffer, size_t size = 17) const;
  bool operator==(const AcDbHandle& h) const { return mValue == h.mValue; }
  bool operator!=(const AcDbHandle& h) const { return mValue != h.mValue; }

 private:
  Adesk::UInt64 mValue = 0;
};

class AcDbObjectId {
 public:
  AcDbObjectId() = default;
  explicit AcDbObjectId(AcDbStub* stub) : mStub(stub) {}
  static const AcDbObjectId kNull;

  bool isNull() const { return mStub == nullptr; }
  bool isValid() const { return mStub != nullptr; }
  bool isErased() const;
  AcDbHandle handle() const;
  AcDbDatabase* database() const;
  AcDbStub* stub() const { return mStub; }
  void setNull() { mStub = nullptr; }

  bool operator==(const AcDbObjectId& id) const { return mStub == id.mStub; }
  bool operator!=(const AcDbObjectId& id) const { return mStub != id.mStub; }
  bool operator<(const AcDbObjectId& id) const { return mStub < id.mStub; }

 private:
  AcDbStub* mStub = nullptr;
};
