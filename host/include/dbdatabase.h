/// \file
/// A drawing: its tables, its named objects dictionary and its settings.
#pragma once
#include "dbmain.h"

class AcDbBlockTable;
class AcDbLayerTable;
class AcDbLinetypeTable;
class AcDbDictionary;
struct AcDbDatabaseData;

/// A drawing: its block, layer and linetype tables, its named objects dictionary
/// and its settings. The host's own drawing is the working database
/// (acdbHostApplicationServices()->workingDatabase()); a module may make a side
/// database with new, which it deletes by the end of the run (a contract violation
/// otherwise, at the end: \ruletable, case `misuse/objects: a side database made and
/// lost`).
class AcDbDatabase : public AcRxObject {
 public:
  /// A new drawing with the layer "0", the linetypes "ByLayer", "ByBlock" and
  /// "Continuous", the blocks "*Model_Space" and "*Paper_Space" and an empty named
  /// objects dictionary.
  AcDbDatabase();
  /// Deletes a side database and every object in it; one still working gives the
  /// place back to the host's drawing. Its ids stay known as ids of a deleted
  /// database, refused wherever they are passed.
  /// \par Rule
  /// A module never deletes the working drawing: the host's drawing stays whole and
  /// the delete is a contract violation (\ruletable, case `misuse/life: delete of
  /// the working drawing`).
  ~AcDbDatabase() override;
  /// The host's own drawing is never freed by a module's delete.
  static void operator delete(void* p);
  /// The runtime class of AcDbDatabase.
  static AcRxClass* desc();
  /// The runtime class of AcDbDatabase.
  AcRxClass* isA() const override;

  /// Opens the block table, which the caller closes. table is left as it was on a failure.
  /// \return eOk; acdbOpenAcDbObject's statuses.
  /// \faultable{getSymbolTable}
  Acad::ErrorStatus getSymbolTable(AcDbBlockTable*& table, AcDb::OpenMode mode);
  /// Opens the layer table, which the caller closes. table is left as it was on a failure.
  /// \return eOk; acdbOpenAcDbObject's statuses.
  /// \faultable{getSymbolTable}
  Acad::ErrorStatus getSymbolTable(AcDbLayerTable*& table, AcDb::OpenMode mode);
  /// Opens the linetype table, which the caller closes. table is left as it was on a failure.
  /// \return eOk; acdbOpenAcDbObject's statuses.
  /// \faultable{getSymbolTable}
  Acad::ErrorStatus getSymbolTable(AcDbLinetypeTable*& table, AcDb::OpenMode mode);
  /// Opens the block table, which the caller closes. table is left as it was on a failure.
  /// \return eOk; acdbOpenAcDbObject's statuses.
  /// \faultable{getBlockTable}
  Acad::ErrorStatus getBlockTable(AcDbBlockTable*& table, AcDb::OpenMode mode);
  /// Opens the layer table, which the caller closes. table is left as it was on a failure.
  /// \return eOk; acdbOpenAcDbObject's statuses.
  /// \faultable{getLayerTable}
  Acad::ErrorStatus getLayerTable(AcDbLayerTable*& table, AcDb::OpenMode mode);
  /// Opens the linetype table, which the caller closes. table is left as it was on a failure.
  /// \return eOk; acdbOpenAcDbObject's statuses.
  /// \faultable{getLinetypeTable}
  Acad::ErrorStatus getLinetypeTable(AcDbLinetypeTable*& table, AcDb::OpenMode mode);
  /// Opens the named objects dictionary, which the caller closes. dict is left as it
  /// was on a failure.
  /// \return eOk; acdbOpenAcDbObject's statuses.
  /// \faultable{getNamedObjectsDictionary}
  Acad::ErrorStatus getNamedObjectsDictionary(AcDbDictionary*& dict, AcDb::OpenMode mode);
  /// The block table's id.
  AcDbObjectId blockTableId() const;
  /// The layer table's id.
  AcDbObjectId layerTableId() const;
  /// The linetype table's id.
  AcDbObjectId linetypeTableId() const;
  /// The named objects dictionary's id.
  AcDbObjectId namedObjectsDictionaryId() const;

  /// The id of the object with this handle. createIfNotFound makes an id for a
  /// handle that no object has yet.
  /// \return eOk; eInvalidInput for the null handle; eUnknownHandle when no object
  ///         has it (and createIfNotFound is false).
  Acad::ErrorStatus getAcDbObjectId(AcDbObjectId& id, bool createIfNotFound,
                                    const AcDbHandle& handle);

  /// True while model space is the current space (system variable TILEMODE 1).
  bool tilemode() const;
  /// Sets the current space: true model space, false paper space.
  /// \return eOk; eWasOpenForRead while the drawing is saved (a contract violation).
  /// \savingrule
  Acad::ErrorStatus setTilemode(bool mode);

  /// The host's own state of the drawing; not for modules.
  AcDbDatabaseData* data() const { return mData; }

 private:
  explicit AcDbDatabase(AcDbDatabaseData* kept);
  AcDbDatabaseData* mData;
};
