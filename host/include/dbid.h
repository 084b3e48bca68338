/// \file
/// Handles and object ids.
#pragma once
#include <cstddef>
#include "adesk.h"

class AcDbDatabase;
class AcDbStub;  // the database's record of one object

/// Open modes, visibility and the other small enumerations of the drawing database.
namespace AcDb {
/// How an object is opened.
enum OpenMode {
  kForRead = 0,   ///< for read: several at once
  kForWrite = 1,  ///< for write: alone
  kForNotify = 2  ///< for notification (opened as for read by this host)
};
/// Whether an entity is shown.
enum Visibility {
  kVisible = 0,   ///< shown
  kInvisible = 1  ///< hidden
};
}  // namespace AcDb

/// The handle of an object: a number, unique in its drawing, that the drawing file
/// keeps. 0 is the null handle.
class AcDbHandle {
 public:
  /// The null handle.
  AcDbHandle() = default;
  /// The handle of that number.
  explicit AcDbHandle(Adesk::UInt64 value) : mValue(value) {}
  /// True for the null handle.
  bool isNull() const { return mValue == 0; }
  /// The handle's number.
  Adesk::UInt64 value() const { return mValue; }
  /// Upper-case hexadecimal into a buffer of at least 17 characters, cut to size
  /// (with its end) as snprintf would; nothing for a null buffer or size 0.
  void getIntoAsciiBuffer(char* buffer, size_t size = 17) const;
  /// True for the same number.
  bool operator==(const AcDbHandle& h) const { return mValue == h.mValue; }
  /// True for another number.
  bool operator!=(const AcDbHandle& h) const { return mValue != h.mValue; }

 private:
  Adesk::UInt64 mValue = 0;
};

/// An object id: names one object of a database for the life of the database; it
/// stays valid after the object is erased or handed over (then it names the new
/// object). Ids compare by the object they name. An id of a database already
/// deleted is refused by every call that takes one, and never followed (\ruletable,
/// case `misuse/filetext: an id of a deleted database`).
class AcDbObjectId {
 public:
  /// The null id.
  AcDbObjectId() = default;
  /// The id of the database's record of one object (made by the host).
  explicit AcDbObjectId(AcDbStub* stub) : mStub(stub) {}
  /// The null id.
  static const AcDbObjectId kNull;

  /// True for the null id.
  bool isNull() const { return mStub == nullptr; }
  /// True for any id but the null one (also one of an erased object).
  bool isValid() const { return mStub != nullptr; }
  /// True when the object is erased or gone (false for the null id). Needs no open.
  bool isErased() const;
  /// The object's handle; the null handle for the null id.
  AcDbHandle handle() const;
  /// The database of the object; null for the null id or a database already deleted.
  AcDbDatabase* database() const;
  /// The database's record of the object.
  AcDbStub* stub() const { return mStub; }
  /// Makes this the null id.
  void setNull() { mStub = nullptr; }

  /// True when both name the same object.
  bool operator==(const AcDbObjectId& id) const { return mStub == id.mStub; }
  /// True when they name different objects.
  bool operator!=(const AcDbObjectId& id) const { return mStub != id.mStub; }
  /// An order of ids, for sorted containers (not the order of the handles).
  bool operator<(const AcDbObjectId& id) const { return mStub < id.mStub; }

 private:
  AcDbStub* mStub = nullptr;
};
