/// \file
/// Symbol tables and their records: blocks, layers and linetypes. Names ignore case.
#pragma once
#include <vector>

#include "dbmain.h"

class AcDbSymbolTable;

/// A named record of a symbol table: a block, a layer or a linetype. Its name is
/// unique in its table, ignoring case.
class AcDbSymbolTableRecord : public AcDbObject {
 public:
  /// The runtime class of AcDbSymbolTableRecord.
  static AcRxClass* desc();
  /// p as an AcDbSymbolTableRecord, or null when it is none.
  static AcDbSymbolTableRecord* cast(const AcRxObject* p);
  /// The runtime class of this record.
  AcRxClass* isA() const override;
  /// Destroys the record (see AcDbObject for who deletes an object).
  ~AcDbSymbolTableRecord() override;

  /// The record's own text ("" before a name is set), lent by the host: valid until
  /// the name changes or the record goes, never freed.
  /// \return eOk.
  /// \readrule
  /// \lent
  Acad::ErrorStatus getName(const char*& name) const;
  /// A copy of the name, which the caller releases with `free` before the command returns.
  /// \return eOk.
  /// \readrule
  /// \handout
  Acad::ErrorStatus getName(char*& name) const;
  /// Renames the record (the name is copied).
  /// \return eOk; eInvalidInput for a null or empty name or text that is not UTF-8;
  ///         eDuplicateKey when another record of its table has the name (ignoring
  ///         case); eOutOfMemory; the write open's statuses.
  /// \writerule
  /// \textrule
  Acad::ErrorStatus setName(const char* name);

  /// Reads the object's data, then the name.
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  /// Writes the object's data, then the name.
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

 protected:
  /// A new record with no name.
  AcDbSymbolTableRecord();

 private:
  friend struct AcDbObjectState;
  char* mName = nullptr;
};

/// Walks a symbol table's records in the table's order; made by newIterator and
/// deleted by the caller. skipDeleted passes over erased records.
/// \par Rule
/// An iterator is used only while its table is open (a contract violation
/// otherwise: \ruletable, case `misuse/objects: iterators used after their block,
/// table and dictionary were closed`); deleted once and not used after its delete
/// (case `misuse/handout: a table iterator deleted twice`): a deleted one answers
/// as an iterator at its end.
class AcDbSymbolTableIterator {
 public:
  /// Deletes the iterator; a second delete is a contract violation.
  virtual ~AcDbSymbolTableIterator();
  /// Goes to the first record (atBeginning) or the last.
  void start(bool atBeginning = true, bool skipDeleted = true);
  /// True past either end.
  bool done() const;
  /// Moves to the next record (forward) or the one before.
  void step(bool forward = true, bool skipDeleted = true);
  /// The current record's id.
  /// \return eOk; eIteratorDone past the end, or for a deleted iterator.
  Acad::ErrorStatus getRecordId(AcDbObjectId& id) const;
  /// Opens the current record, which the caller closes.
  /// \return eOk; eIteratorDone past the end; acdbOpenAcDbObject's statuses.
  /// \faultable{getRecord}
  Acad::ErrorStatus getRecord(AcDbSymbolTableRecord*& record, AcDb::OpenMode mode,
                              bool openErasedRecord = false) const;
  /// The host watches its iterators' delete: one deleted twice, or used after its
  /// delete, is a contract violation.
  /// \handout
  static void* operator new(size_t size);
  /// Keeps the deleted iterator's memory a while, with a stand-in that reports a use.
  static void operator delete(void* p);

 protected:
  friend class AcDbSymbolTable;
  /// An iterator over table, started.
  AcDbSymbolTableIterator(const AcDbSymbolTable* table, bool atBeginning, bool skipDeleted);
  AcDbObjectId mTableId;  ///< the table walked
  int mIndex = 0;         ///< the current record's place in the table
  /// What a deleted iterator leaves: every call reports a use after delete.
  AcDbSymbolTableIterator();

 private:
  bool deleted(const char* operation) const;
  bool mDeleted = false;
};

/// A symbol table: named records in the order they were added; names ignore case.
/// It takes only records of its own kind (a layer record given to the block table
/// is eWrongObjectType: \ruletable, case `misuse/objects: a record added to a table
/// of another kind`).
class AcDbSymbolTable : public AcDbObject {
 public:
  /// The runtime class of AcDbSymbolTable.
  static AcRxClass* desc();
  /// p as an AcDbSymbolTable, or null when it is none.
  static AcDbSymbolTable* cast(const AcRxObject* p);
  /// The runtime class of this table.
  AcRxClass* isA() const override;
  /// Destroys the table (see AcDbObject for who deletes an object).
  ~AcDbSymbolTable() override;

  /// The id of the record of that name (ignoring case).
  /// \return eOk; eInvalidInput for a null name; eKeyNotFound for no such record, or
  ///         an erased one unless getErasedRecord.
  /// \readrule
  /// \faultable{getAt}
  Acad::ErrorStatus getAt(const char* name, AcDbObjectId& recordId,
                          bool getErasedRecord = false) const;
  /// Opens the record of that name, which the caller closes.
  /// \return getAt's statuses; acdbOpenAcDbObject's statuses.
  /// \readrule
  /// \faultable{getAt}
  Acad::ErrorStatus getAt(const char* name, AcDbSymbolTableRecord*& record, AcDb::OpenMode mode,
                          bool openErasedRecord = false) const;
  /// True when a record of that name (ignoring case) exists and is not erased.
  /// \readrule
  bool has(const char* name) const;
  /// True when the id names a record of this table.
  /// \readrule
  bool has(AcDbObjectId id) const;
  /// Adds a new record, which must have a name; the table must be open for write.
  /// The record is then open for write, for the caller to close. An anonymous name,
  /// "*" and a letter, is numbered by the host ("*B1", "*B2", ...).
  /// \return eOk and the record's id in recordId; eNullObjectPointer for no record;
  ///         eAlreadyInDb for a record in a database; eNoDatabase for a table in none;
  ///         eInvalidInput for a record without a name, or one not made with new;
  ///         eWrongObjectType for a record of another kind; eDuplicateKey when the
  ///         name is taken (ignoring case); the write open's statuses.
  /// \writerule
  /// \newrule
  /// \faultable{add}
  Acad::ErrorStatus add(AcDbObjectId& recordId, AcDbSymbolTableRecord* record);
  /// Adds a new record, as add(recordId, record).
  Acad::ErrorStatus add(AcDbSymbolTableRecord* record);
  /// A new iterator that the caller deletes before the command returns.
  /// \return eOk.
  /// \readrule
  /// \handout
  /// \faultable{newIterator}
  Acad::ErrorStatus newIterator(AcDbSymbolTableIterator*& iterator, bool atBeginning = true,
                                bool skipDeleted = true) const;

 protected:
  /// A new, empty table (the host makes the tables of a drawing).
  AcDbSymbolTable();

 private:
  friend struct AcDbObjectState;
  struct Records;  // the records in order, with a name index
  Records* mRecords = nullptr;
};

class AcDbBlockTableRecord;
class AcDbBlockTableRecordIterator;

/// Walks the block table's records, as AcDbSymbolTableIterator.
class AcDbBlockTableIterator : public AcDbSymbolTableIterator {
 public:
  /// Opens the current block, which the caller closes.
  /// \return eOk; eIteratorDone past the end; acdbOpenAcDbObject's statuses;
  ///         eNotThatKindOfClass for a record that is no block.
  /// \faultable{getRecord}
  Acad::ErrorStatus getRecord(AcDbBlockTableRecord*& record, AcDb::OpenMode mode,
                              bool openErasedRecord = false) const;
  /// A deleted one leaves a stand-in of its own class, which reports a use.
  static void operator delete(void* p);

 private:
  friend class AcDbBlockTable;
  using AcDbSymbolTableIterator::AcDbSymbolTableIterator;
  AcDbBlockTableIterator() = default;
};

/// The table of a drawing's blocks, "*Model_Space" and "*Paper_Space" among them.
class AcDbBlockTable : public AcDbSymbolTable {
 public:
  /// The runtime class of AcDbBlockTable.
  static AcRxClass* desc();
  /// p as an AcDbBlockTable, or null when it is none.
  static AcDbBlockTable* cast(const AcRxObject* p);
  /// The runtime class of AcDbBlockTable.
  AcRxClass* isA() const override;

  using AcDbSymbolTable::getAt;
  /// Opens the block of that name, which the caller closes.
  /// \return AcDbSymbolTable::getAt's statuses; eNotThatKindOfClass for a record that is no block.
  /// \readrule
  /// \faultable{getAt}
  Acad::ErrorStatus getAt(const char* name, AcDbBlockTableRecord*& record, AcDb::OpenMode mode,
                          bool openErasedRecord = false) const;
  /// Adds a new block, as AcDbSymbolTable::add.
  Acad::ErrorStatus add(AcDbObjectId& recordId, AcDbBlockTableRecord* record);
  /// Adds a new block, as AcDbSymbolTable::add.
  Acad::ErrorStatus add(AcDbBlockTableRecord* record);
  /// A new iterator over the blocks that the caller deletes before the command returns.
  /// \return eOk.
  /// \readrule
  /// \handout
  /// \faultable{newIterator}
  Acad::ErrorStatus newIterator(AcDbBlockTableIterator*& iterator, bool atBeginning = true,
                                bool skipDeleted = true) const;

 private:
  friend class AcDbDatabase;
  AcDbBlockTable();
};

/// A block: a named, ordered list of entities with a base point. An anonymous name,
/// "*" and a letter, is numbered by the host when the block is added ("*B1", ...).
class AcDbBlockTableRecord : public AcDbSymbolTableRecord {
 public:
  /// A new, empty block with no name, its origin at 0,0,0.
  AcDbBlockTableRecord();
  /// The runtime class of AcDbBlockTableRecord.
  static AcRxClass* desc();
  /// p as an AcDbBlockTableRecord, or null when it is none.
  static AcDbBlockTableRecord* cast(const AcRxObject* p);
  /// The runtime class of AcDbBlockTableRecord.
  AcRxClass* isA() const override;
  /// Destroys the block (see AcDbObject for who deletes an object).
  ~AcDbBlockTableRecord() override;

  /// Puts a new entity at the end of the block; it is then open for write, for the
  /// caller to close. An entity without a layer or linetype gets layer "0" and
  /// linetype ByLayer.
  /// \return eOk and the entity's id in entityId; eNullObjectPointer for no entity;
  ///         eAlreadyInDb for an entity in a database; eNotInDatabase for a block in
  ///         none; eInvalidInput for an entity not made with new; eWrongDatabase for
  ///         an entity whose layer, linetype or block is of another database (case
  ///         `misuse/filetext: a layer of another database`); eWasOpenForRead while
  ///         the drawing is saved; the write open's statuses.
  /// \writerule
  /// \newrule
  /// \savingrule
  /// \faultable{appendAcDbEntity}
  Acad::ErrorStatus appendAcDbEntity(AcDbObjectId& entityId, AcDbEntity* entity);
  /// Puts a new entity at the end of the block, as appendAcDbEntity(entityId, entity).
  Acad::ErrorStatus appendAcDbEntity(AcDbEntity* entity);
  /// A new iterator over the entities, in the block's order, that the caller
  /// deletes before the command returns.
  /// \return eOk.
  /// \readrule
  /// \handout
  /// \faultable{newIterator}
  Acad::ErrorStatus newIterator(AcDbBlockTableRecordIterator*& iterator, bool atBeginning = true,
                                bool skipDeleted = true) const;
  /// The base point: block references place it at their position.
  /// \readrule
  AcGePoint3d origin() const;
  /// Sets the base point.
  /// \return eOk; the write open's statuses; eInvalidInput for a point that is not finite.
  /// \writerule
  /// \finiterule
  Acad::ErrorStatus setOrigin(const AcGePoint3d& origin);
  /// True for a name that starts with "*" and is no layout.
  /// \readrule
  bool isAnonymous() const;
  /// True for "*Model_Space" and the paper space blocks ("*Paper_Space..."), ignoring case.
  /// \readrule
  bool isLayout() const;

  /// Reads the record's data, then the origin and the entities.
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  /// Writes the record's data, then the origin and the entities.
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

/// Walks a block's entities in the block's order; made by
/// AcDbBlockTableRecord::newIterator and deleted by the caller. skipDeleted passes
/// over erased entities.
/// \par Rule
/// An iterator is used only while its block is open (a contract violation
/// otherwise; a block deleted under it ends the walk: \ruletable, case
/// `misuse/objects: iterators used after their block, table and dictionary were
/// closed`); deleted once and not used after its delete (case `misuse/handout: a
/// block iterator deleted twice`): a deleted one answers as an iterator at its end.
class AcDbBlockTableRecordIterator {
 public:
  /// Deletes the iterator; a second delete is a contract violation.
  virtual ~AcDbBlockTableRecordIterator();
  /// Goes to the first entity (atBeginning) or the last.
  void start(bool atBeginning = true, bool skipDeleted = true);
  /// True past either end, or when the block was deleted.
  bool done() const;
  /// Moves to the next entity (forward) or the one before.
  void step(bool forward = true, bool skipDeleted = true);
  /// The current entity's id.
  /// \return eOk; eIteratorDone past the end, after the block was deleted, or for a
  ///         deleted iterator.
  Acad::ErrorStatus getEntityId(AcDbObjectId& entityId) const;
  /// Opens the current entity, which the caller closes.
  /// \return eOk; eIteratorDone past the end; acdbOpenAcDbObject's statuses;
  ///         eNotAnEntity for an object that is no entity.
  /// \faultable{getEntity}
  Acad::ErrorStatus getEntity(AcDbEntity*& entity, AcDb::OpenMode mode,
                              bool openErasedEntity = false) const;
  /// The block walked; null for a deleted iterator.
  AcDbBlockTableRecord* blockTableRecord() const;
  /// As the table iterators': a second delete, or a use after it, is a violation.
  /// \handout
  static void* operator new(size_t size);
  /// Keeps the deleted iterator's memory a while, with a stand-in that reports a use.
  static void operator delete(void* p);

 private:
  friend class AcDbBlockTableRecord;
  AcDbBlockTableRecordIterator(const AcDbBlockTableRecord* record, bool atBeginning,
                               bool skipDeleted);
  AcDbBlockTableRecordIterator();  // what a deleted iterator leaves (no record)
  bool deleted(const char* operation) const;
  const AcDbBlockTableRecord* mRecord;
  int mIndex = 0;
};

/// A layer: its colour and whether it is locked. An entity on a locked layer is not
/// opened for write (eOnLockedLayer).
class AcDbLayerTableRecord : public AcDbSymbolTableRecord {
 public:
  /// A new layer with no name: unlocked, colour 7.
  AcDbLayerTableRecord();
  /// The runtime class of AcDbLayerTableRecord.
  static AcRxClass* desc();
  /// p as an AcDbLayerTableRecord, or null when it is none.
  static AcDbLayerTableRecord* cast(const AcRxObject* p);
  /// The runtime class of AcDbLayerTableRecord.
  AcRxClass* isA() const override;

  /// True when the layer is locked.
  /// \readrule
  bool isLocked() const;
  /// Locks or unlocks the layer.
  /// \return eOk; the write open's statuses.
  /// \writerule
  /// \faultable{setIsLocked}
  Acad::ErrorStatus setIsLocked(bool locked);
  /// The layer's colour.
  /// \readrule
  AcCmColor color() const;
  /// Sets the layer's colour (not checked).
  /// \return eOk; the write open's statuses.
  /// \writerule
  Acad::ErrorStatus setColor(const AcCmColor& color);

  /// Reads the record's data, then the lock and the colour.
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  /// Writes the record's data, then the lock and the colour.
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

 private:
  friend struct AcDbObjectState;
  bool mLocked = false;
  AcCmColor mColor{7};
};

/// The table of a drawing's layers, "0" among them.
class AcDbLayerTable : public AcDbSymbolTable {
 public:
  /// The runtime class of AcDbLayerTable.
  static AcRxClass* desc();
  /// p as an AcDbLayerTable, or null when it is none.
  static AcDbLayerTable* cast(const AcRxObject* p);
  /// The runtime class of AcDbLayerTable.
  AcRxClass* isA() const override;

 private:
  friend class AcDbDatabase;
  AcDbLayerTable();
};

/// A linetype: a name only, in this host.
class AcDbLinetypeTableRecord : public AcDbSymbolTableRecord {
 public:
  /// A new linetype with no name.
  AcDbLinetypeTableRecord();
  /// The runtime class of AcDbLinetypeTableRecord.
  static AcRxClass* desc();
  /// p as an AcDbLinetypeTableRecord, or null when it is none.
  static AcDbLinetypeTableRecord* cast(const AcRxObject* p);
  /// The runtime class of AcDbLinetypeTableRecord.
  AcRxClass* isA() const override;
};

/// The table of a drawing's linetypes, "ByLayer", "ByBlock" and "Continuous" among them.
class AcDbLinetypeTable : public AcDbSymbolTable {
 public:
  /// The runtime class of AcDbLinetypeTable.
  static AcRxClass* desc();
  /// p as an AcDbLinetypeTable, or null when it is none.
  static AcDbLinetypeTable* cast(const AcRxObject* p);
  /// The runtime class of AcDbLinetypeTable.
  AcRxClass* isA() const override;

 private:
  friend class AcDbDatabase;
  AcDbLinetypeTable();
};
