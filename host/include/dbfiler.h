/// \file
/// The drawing filer: what an object's dwgOutFields writes and dwgInFields reads,
/// item after item in one order.
#pragma once
#include "acadstrc.h"
#include "adesk.h"
#include "dbid.h"
#include "gepnt3d.h"

/// The filer's kinds.
namespace AcDb {
/// What a filer is for.
enum FilerType {
  kFileFiler = 0,  ///< the drawing file, read or saved
  kCopyFiler = 1,  ///< a copy in memory (the host's own filing of an object, as for a proxy)
  kUndoFiler = 2   ///< undo (not used by this host)
};
}

/// The filer the host hands an object's dwgOutFields and dwgInFields. The drawing
/// file's filer puts a module class's items, in order, into the entry's "fields"
/// list; a read gives them back in that order. A failed read or write sets the
/// filer's status to eFilerError, and every later call gives that status, so a class
/// may check once at its end; the failure names the object and the item (a read:
/// "field N must be a number"; a save: a number that is not finite or text that is
/// not UTF-8 "cannot be saved"), and the read or the save is refused.
class AcDbDwgFiler {
 public:
  /// The host's own object.
  virtual ~AcDbDwgFiler();
  /// eOk, or the first failure's status (eFilerError).
  /// \faultable{filerStatus}
  virtual Acad::ErrorStatus filerStatus() const = 0;
  /// What the filer is for.
  virtual AcDb::FilerType filerType() const = 0;
  /// Sets the status that later calls give.
  virtual void setFilerStatus(Acad::ErrorStatus status) = 0;
  /// Sets the status back to eOk.
  virtual void resetFilerStatus() = 0;

  /// Reads a boolean (true or false).
  /// \return eOk; eFilerError for an item that is no boolean, or none left.
  virtual Acad::ErrorStatus readBool(bool* value) = 0;
  /// Reads a 16-bit integer.
  /// \return eOk; eFilerError for an item that is no integer of 16 bits, or none left.
  virtual Acad::ErrorStatus readInt16(Adesk::Int16* value) = 0;
  /// Reads a 32-bit integer.
  /// \return eOk; eFilerError for an item that is no integer of 32 bits, or none left.
  virtual Acad::ErrorStatus readInt32(Adesk::Int32* value) = 0;
  /// Reads a number.
  /// \return eOk; eFilerError for an item that is no number, or none left.
  virtual Acad::ErrorStatus readDouble(double* value) = 0;
  /// Reads a text into a new copy that is the caller's, released with `free` once,
  /// before its object goes.
  /// \return eOk; eFilerError for an item that is no text, holds U+0000, or none left.
  /// \par Rule
  /// The text `readString` hands a module's class is the class's to give back with
  /// `free` once, before its object goes; written with `writeString` after it was
  /// given back, the save is refused with the object named (\ruletable, case
  /// `misuse/handout: a readString text freed and still written at the save`).
  virtual Acad::ErrorStatus readString(char** value) = 0;
  /// Reads a point: a list of three numbers.
  /// \return eOk; eFilerError for an item that is no such list, or none left.
  virtual Acad::ErrorStatus readPoint3d(AcGePoint3d* value) = 0;
  /// Reads the id of an object this one owns (a handle in the file).
  /// \return eOk; eFilerError for an item that names no handle, or none left.
  virtual Acad::ErrorStatus readHardOwnershipId(AcDbObjectId* id) = 0;
  /// Reads the id of an object this one refers to (a handle in the file).
  /// \return eOk; eFilerError for an item that names no handle, or none left.
  virtual Acad::ErrorStatus readSoftPointerId(AcDbObjectId* id) = 0;

  /// Writes a boolean.
  /// \return the filer's status.
  virtual Acad::ErrorStatus writeBool(bool value) = 0;
  /// Writes a 16-bit integer.
  /// \return the filer's status.
  virtual Acad::ErrorStatus writeInt16(Adesk::Int16 value) = 0;
  /// Writes a 32-bit integer.
  /// \return the filer's status.
  virtual Acad::ErrorStatus writeInt32(Adesk::Int32 value) = 0;
  /// Writes a number.
  /// \return the filer's status; eFilerError for a number that is not finite (the
  ///         save is refused: the file could not hold it).
  virtual Acad::ErrorStatus writeDouble(double value) = 0;
  /// Writes a text (null is empty).
  /// \return the filer's status; eFilerError for text that is not UTF-8, or a
  ///         readString copy the module already gave back (the save is refused).
  virtual Acad::ErrorStatus writeString(const char* value) = 0;
  /// Writes a point.
  /// \return the filer's status; eFilerError for a coordinate that is not finite.
  virtual Acad::ErrorStatus writePoint3d(const AcGePoint3d& value) = 0;
  /// Writes the id of an object this one owns, as its handle.
  /// \return the filer's status; eFilerError for an id of another drawing (the save
  ///         is refused: "field N refers to an object of another drawing").
  virtual Acad::ErrorStatus writeHardOwnershipId(const AcDbObjectId& id) = 0;
  /// Writes the id of an object this one refers to, as its handle.
  /// \return the filer's status; eFilerError for an id of another drawing.
  virtual Acad::ErrorStatus writeSoftPointerId(const AcDbObjectId& id) = 0;

 protected:
  /// Made by the host only.
  AcDbDwgFiler();
};
