// Symbol tables and their records: blocks, layers and linetypes. Names ignore case.
#pragma once
#include <vector>

#include "dbmain.h"

class AcDbSymbolTable;

class AcDbSymbolTableRecord : public AcDbObject {
 public:
  static AcRxClass* desc();
  static AcDbSymbolTableRecord* cast(const AcRxObject* p);
  AcRxClass* isA() const override;
  ~AcDbSymbolTableRecord() override;

  Acad::ErrorStatus getName(const char*& name) const;  // the record's own text
  Acad::ErrorStatus getName(char*& name) const;        // a copy, released with free
  Acad::ErrorStatus setName(const char* name);

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

 protected:
  AcDbSymbolTableRecord();

 private:
  friend struct AcDbObjectState;
  char* mName = nullptr;
};

class AcDbSymbolTableIterator {
 public:
  virtual ~AcDbSymbolTableIterator();
  void start(bool atBeginning = true, bool skipDeleted = true);
  bool done() const;
  void step(bool forward = true, bool skipDeleted = true);
  Acad::ErrorStatus getRecordId(AcDbObjectId& id) const;
  Acad::ErrorStatus getRecord(AcDbSymbolTableRecord*& record, AcDb::OpenMode mode,
                              bool openErasedRecord = false) const;
  // The host watches its iterators' delete: one deleted twice, or used after its
  // delete, is a contract violation.
  static void* operator new(size_t size);
  static void operator delete(void* p);

 protected:
  friend class AcDbSymbolTable;
  AcDbSymbolTableIterator(const AcDbSymbolTable* table, bool atBeginning, bool skipDeleted);
  AcDbObjectId mTableId;
  int mIndex = 0;
  AcDbSymbolTableIterator();  // the stand-in a deleted iterator leaves

 private:
  bool deleted(const char* operation) const;
  bool mDeleted = false;
};

class AcDbSymbolTable : public AcDbObject {
 public:
  static AcRxClass* desc();
  static AcDbSymbolTable* cast(const AcRxObject* p);
  AcRxClass* isA() const override;
  ~AcDbSymbolTable() override;

  Acad::ErrorStatus getAt(const char* name, AcDbObjectId& recordId,
                          bool getErasedRecord = false) const;
  Acad::ErrorStatus getAt(const char* name, AcDbSymbolTableRecord*& record, AcDb::OpenMode mode,
                          bool openErasedRecord = false) const;
  bool has(const char* name) const;
  bool has(AcDbObjectId id) const;
  // Adds a new record, which must have a name; the table must be open for write.
  Acad::ErrorStatus add(AcDbObjectId& recordId, AcDbSymbolTableRecord* record);
  Acad::ErrorStatus add(AcDbSymbolTableRecord* record);
  // A new iterator that the caller deletes.
  Acad::ErrorStatus newIterator(AcDbSymbolTableIterator*& iterator, bool atBeginning = true,
                                bool skipDeleted = true) const;

 protected:
  AcDbSymbolTable();

 private:
  friend struct AcDbObjectState;
  struct Records;  // the records in order, with a name index
  Records* mRecords = nullptr;
};

class AcDbBlockTableRecord;
class AcDbBlockTableRecordIterator;

class AcDbBlockTableIterator : public AcDbSymbolTableIterator {
 public:
  Acad::ErrorStatus getRecord(AcDbBlockTableRecord*& record, AcDb::OpenMode mode,
                              bool openErasedRecord = false) const;
  // A deleted one leaves a stand-in of its own class.
  static void operator delete(void* p);

 private:
  friend class AcDbBlockTable;
  using AcDbSymbolTableIterator::AcDbSymbolTableIterator;
  AcDbBlockTableIterator() = default;
};

class AcDbBlockTable : public AcDbSymbolTable {
 public:
  static AcRxClass* desc();
  static AcDbBlockTable* cast(const AcRxObject* p);
  AcRxClass* isA() const override;

  using AcDbSymbolTable::getAt;
  Acad::ErrorStatus getAt(const char* name, AcDbBlockTableRecord*& record, AcDb::OpenMode mode,
                          bool openErasedRecord = false) const;
  Acad::ErrorStatus add(AcDbObjectId& recordId, AcDbBlockTableRecord* record);
  Acad::ErrorStatus add(AcDbBlockTableRecord* record);
  Acad::ErrorStatus newIterator(AcDbBlockTableIterator*& iterator, bool atBeginning = true,
                                bool skipDeleted = true) const;

 private:
  friend class AcDbDatabase;
  AcDbBlockTable();
};

// A block: a named, ordered list of entities with a base point. An anonymous name,
// "*" and a letter, is numbered by the host when the block is added ("*B1", ...).
class AcDbBlockTableRecord : public AcDbSymbolTableRecord {
 public:
  AcDbBlockTableRecord();
  static AcRxClass* desc();
  static AcDbBlockTableRecord* cast(const AcRxObject* p);
  AcRxClass* isA() const override;
  ~AcDbBlockTableRecord() override;

  // Puts a new entity at the end of the block; it is then open for write.
  Acad::ErrorStatus appendAcDbEntity(AcDbObjectId& entityId, AcDbEntity* entity);
  Acad::ErrorStatus appendAcDbEntity(AcDbEntity* entity);
  // A new iterator over the entities, in the block's order, that the caller deletes.
  Acad::ErrorStatus newIterator(AcDbBlockTableRecordIterator*& iterator, bool atBeginning = true,
                                bool skipDeleted = true) const;
  AcGePoint3d origin() const;
  Acad::ErrorStatus setOrigin(const AcGePoint3d& origin);
  bool isAnonymous() const;
  bool isLayout() const;  // "*Model_Space" or a paper space block

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

 private:
  friend class AcDbBlockTableRecordIterator;
  friend struct AcDbObjectState;
  struct EntityList {  // the block's entity ids, in order; held in the block itself
    std::vector<AcDbObjectId> ids;
  };
  EntityList mEntities;
  AcGePoint3d mOrigin;
};

class AcDbBlockTableRecordIterator {
 public:
  virtual ~AcDbBlockTableRecordIterator();
  void start(bool atBeginning = true, bool skipDeleted = true);
  bool done() const;
  void step(bool forward = true, bool skipDeleted = true);
  Acad::ErrorStatus getEntityId(AcDbObjectId& entityId) const;
  Acad::ErrorStatus getEntity(AcDbEntity*& entity, AcDb::OpenMode mode,
                              bool openErasedEntity = false) const;
  AcDbBlockTableRecord* blockTableRecord() const;
  // As the table iterators': a second delete, or a use after it, is a violation.
  static void* operator new(size_t size);
  static void operator delete(void* p);

 private:
  friend class AcDbBlockTableRecord;
  AcDbBlockTableRecordIterator(const AcDbBlockTableRecord* record, bool atBeginning,
                               bool skipDeleted);
  AcDbBlockTableRecordIterator();  // the stand-in a deleted iterator leaves (no record)
  bool deleted(const char* operation) const;
  const AcDbBlockTableRecord* mRecord;
  int mIndex = 0;
};

class AcDbLayerTableRecord : public AcDbSymbolTableRecord {
 public:
  AcDbLayerTableRecord();
  static AcRxClass* desc();
  static AcDbLayerTableRecord* cast(const AcRxObject* p);
  AcRxClass* isA() const override;

  bool isLocked() const;
  Acad::ErrorStatus setIsLocked(bool locked);
  AcCmColor color() const;
  Acad::ErrorStatus setColor(const AcCmColor& color);

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

 private:
  friend struct AcDbObjectState;
  bool mLocked = false;
  AcCmColor mColor{7};
};

class AcDbLayerTable : public AcDbSymbolTable {
 public:
  static AcRxClass* desc();
  static AcDbLayerTable* cast(const AcRxObject* p);
  AcRxClass* isA() const override;

 private:
  friend class AcDbDatabase;
  AcDbLayerTable();
};

class AcDbLinetypeTableRecord : public AcDbSymbolTableRecord {
 public:
  AcDbLinetypeTableRecord();
  static AcRxClass* desc();
  static AcDbLinetypeTableRecord* cast(const AcRxObject* p);
  AcRxClass* isA() const override;
};

class AcDbLinetypeTable : public AcDbSymbolTable {
 public:
  static AcRxClass* desc();
  static AcDbLinetypeTable* cast(const AcRxObject* p);
  AcRxClass* isA() const override;

 private:
  friend class AcDbDatabase;
  AcDbLinetypeTable();
};
