// Object dictionaries: drawing objects under names, in the order they were added.
#pragma once
#include "dbmain.h"

class AcDbDictionary;

class AcDbDictionaryIterator {
 public:
  virtual ~AcDbDictionaryIterator();
  const char* name() const;
  AcDbObjectId objectId() const;
  Acad::ErrorStatus getObject(AcDbObject*& object, AcDb::OpenMode mode);
  bool done() const;
  bool next();
  // The host watches its delete: a second delete, or a use after it, is a violation.
  static void* operator new(size_t size);
  static void operator delete(void* p);

 private:
  friend class AcDbDictionary;
  friend struct AcDbObjectState;
  AcDbDictionaryIterator(const AcDbDictionary* dict, AcRx::DictIterType type);
  AcDbDictionaryIterator();  // the stand-in a deleted iterator leaves (no order)
  bool deleted(const char* operation) const;
  struct Order;  // entry indexes in walk order
  Order* mOrder = nullptr;
  AcDbObjectId mDictId;
  int mIndex = 0;
};

class AcDbDictionary : public AcDbObject {
 public:
  AcDbDictionary();
  static AcRxClass* desc();
  static AcDbDictionary* cast(const AcRxObject* p);
  AcRxClass* isA() const override;
  ~AcDbDictionary() override;

  Acad::ErrorStatus getAt(const char* entryName, AcDbObject*& entryObj,
                          AcDb::OpenMode mode) const;
  Acad::ErrorStatus getAt(const char* entryName, AcDbObjectId& entryId) const;
  bool has(const char* entryName) const;
  bool has(AcDbObjectId objId) const;
  Adesk::UInt32 numEntries() const;
  // Puts an object under a name; a new object enters the database and the
  // dictionary becomes its owner. Needs the dictionary open for write.
  Acad::ErrorStatus setAt(const char* entryName, AcDbObject* newValue, AcDbObjectId& retObjId);
  Acad::ErrorStatus remove(const char* entryName);
  // A new iterator that the caller deletes. kDictCollated walks in the order the
  // entries were added, kDictSorted by name.
  AcDbDictionaryIterator* newIterator(AcRx::DictIterType type = AcRx::kDictSorted) const;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

 private:
  friend class AcDbDictionaryIterator;
  friend struct AcDbObjectState;
  struct Entries;  // names and ids, in order, with a hash index
  Entries* mEntries = nullptr;
};
