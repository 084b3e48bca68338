// A drawing: its tables, its named objects dictionary and its settings.
#pragma once
#include "dbmain.h"

class AcDbBlockTable;
class AcDbLayerTable;
class AcDbLinetypeTable;
class AcDbDictionary;
struct AcDbDatabaseData;

class AcDbDatabase : public AcRxObject {
 public:
  // A new drawing with the layer "0", the linetypes "ByLayer", "ByBlock" and
  // "Continuous", the blocks "*Model_Space" and "*Paper_Space" and an empty named
  // objects dictionary.
  AcDbDatabase();
  ~AcDbDatabase() override;
  // The host's own drawing is never freed by a module's delete.
  static void operator delete(void* p);
  static AcRxClass* desc();
  AcRxClass* isA() const override;

  Acad::ErrorStatus getSymbolTable(AcDbBlockTable*& table, AcDb::OpenMode mode);
  Acad::ErrorStatus getSymbolTable(AcDbLayerTable*& table, AcDb::OpenMode mode);
  Acad::ErrorStatus getSymbolTable(AcDbLinetypeTable*& table, AcDb::OpenMode mode);
  Acad::ErrorStatus getBlockTable(AcDbBlockTable*& table, AcDb::OpenMode mode);
  Acad::ErrorStatus getLayerTable(AcDbLayerTable*& table, AcDb::OpenMode mode);
  Acad::ErrorStatus getLinetypeTable(AcDbLinetypeTable*& table, AcDb::OpenMode mode);
  Acad::ErrorStatus getNamedObjectsDictionary(AcDbDictionary*& dict, AcDb::OpenMode mode);
  AcDbObjectId blockTableId() const;
  AcDbObjectId layerTableId() const;
  AcDbObjectId linetypeTableId() const;
  AcDbObjectId namedObjectsDictionaryId() const;

  // The id of the object with this handle, or eUnknownHandle.
  Acad::ErrorStatus getAcDbObjectId(AcDbObjectId& id, bool createIfNotFound,
                                    const AcDbHandle& handle);

  bool tilemode() const;
  Acad::ErrorStatus setTilemode(bool mode);

  AcDbDatabaseData* data() const { return mData; }  // the stand-in's own state

 private:
  explicit AcDbDatabase(AcDbDatabaseData* kept);
  AcDbDatabaseData* mData;
};
