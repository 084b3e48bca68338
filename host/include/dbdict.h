/// \file
/// Object dictionaries: drawing objects under names, in the order they were added.
#pragma once
#include "dbmain.h"

class AcDbDictionary;

/// Walks a dictionary's entries, by name or in the order they were added; made by
/// AcDbDictionary::newIterator and deleted by the caller. The entries walked are
/// those of the moment it was made.
/// \par Rule
/// An iterator is used only while its dictionary is open (a contract violation
/// otherwise: \ruletable, case `misuse/objects: iterators used after their block,
/// table and dictionary were closed`); deleted once and not used after its delete
/// (case `misuse/handout: a dictionary iterator used after its delete and deleted
/// twice`): a deleted one answers as an iterator at its end.
class AcDbDictionaryIterator {
 public:
  /// Deletes the iterator; a second delete is a contract violation.
  virtual ~AcDbDictionaryIterator();
  /// The current entry's name, lent by the host (never freed); null at the end.
  /// \lent
  const char* name() const;
  /// The current entry's object id; null at the end.
  AcDbObjectId objectId() const;
  /// Opens the current entry's object, which the caller closes.
  /// \return eOk; eIteratorDone at the end; acdbOpenAcDbObject's statuses.
  /// \faultable{getObject}
  Acad::ErrorStatus getObject(AcDbObject*& object, AcDb::OpenMode mode);
  /// True past the last entry.
  bool done() const;
  /// Moves to the next entry; false when the walk is then done.
  bool next();
  /// The host's allocation: it watches the delete, so that a second delete, or a use
  /// after it, is seen.
  /// \handout
  static void* operator new(size_t size);
  /// Keeps the deleted iterator's memory a while, with a stand-in that reports a use.
  static void operator delete(void* p);

 private:
  friend class AcDbDictionary;
  friend struct AcDbObjectState;
  AcDbDictionaryIterator(const AcDbDictionary* dict, AcRx::DictIterType type);
  AcDbDictionaryIterator();  // what a deleted iterator leaves (no order)
  bool deleted(const char* operation) const;
  struct Order;  // entry indexes in walk order
  Order* mOrder = nullptr;
  AcDbObjectId mDictId;
  int mIndex = 0;
};

/// An object dictionary: drawing objects under names, which compare byte for byte.
/// The dictionary owns its entries. It holds no entity, symbol table or record, and
/// each object under one key only.
class AcDbDictionary : public AcDbObject {
 public:
  /// A new, empty dictionary.
  AcDbDictionary();
  /// The runtime class of AcDbDictionary.
  static AcRxClass* desc();
  /// p as an AcDbDictionary, or null when it is none.
  static AcDbDictionary* cast(const AcRxObject* p);
  /// The runtime class of AcDbDictionary.
  AcRxClass* isA() const override;
  /// Destroys the dictionary (see AcDbObject for who deletes an object).
  ~AcDbDictionary() override;

  /// Opens the object under a name, which the caller closes.
  /// \return eOk; eInvalidInput for a null name; eKeyNotFound for no such entry;
  ///         acdbOpenAcDbObject's statuses.
  /// \readrule
  /// \faultable{getAt}
  Acad::ErrorStatus getAt(const char* entryName, AcDbObject*& entryObj,
                          AcDb::OpenMode mode) const;
  /// The id of the object under a name.
  /// \return eOk; eInvalidInput for a null name; eKeyNotFound for no such entry.
  /// \readrule
  /// \faultable{getAt}
  Acad::ErrorStatus getAt(const char* entryName, AcDbObjectId& entryId) const;
  /// True when an entry of that name exists.
  /// \readrule
  bool has(const char* entryName) const;
  /// True when the object is one of this dictionary's entries.
  /// \readrule
  bool has(AcDbObjectId objId) const;
  /// The number of entries.
  /// \readrule
  Adesk::UInt32 numEntries() const;
  /// Puts an object under a name; a new object enters the database, open for write,
  /// and the dictionary becomes its owner. An object already under this name is
  /// replaced in the entry. Needs the dictionary open for write.
  /// \return eOk and the object's id in retObjId; eNullObjectPointer for no object;
  ///         eInvalidInput for a null or empty name, text that is not UTF-8 (a
  ///         contract violation) or an object not made with new; eNoDatabase for a
  ///         dictionary in no database; eWrongObjectType for an entity, symbol table
  ///         or record (case `misuse/objects: an entity put into a dictionary, new or
  ///         resident`); eWrongDatabase for a resident object of another database;
  ///         eAlreadyInDb for a resident object held under another key or by another
  ///         owner (case `misuse/objects: one object under two dictionary keys`);
  ///         the write open's statuses.
  /// \writerule
  /// \newrule
  /// \faultable{setAt}
  Acad::ErrorStatus setAt(const char* entryName, AcDbObject* newValue, AcDbObjectId& retObjId);
  /// Takes the entry out; its object stays in the database with no owner.
  /// \return eOk; eInvalidInput for a null name; eKeyNotFound for no such entry; the
  ///         write open's statuses.
  /// \writerule
  Acad::ErrorStatus remove(const char* entryName);
  /// A new iterator that the caller deletes; null when a fault gives a failing status.
  /// kDictCollated walks in the order the entries were added, kDictSorted by name
  /// (byte order).
  /// \readrule
  /// \handout
  /// \faultable{newIterator}
  AcDbDictionaryIterator* newIterator(AcRx::DictIterType type = AcRx::kDictSorted) const;

  /// Reads the object's data, then the entries.
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  /// Writes the object's data, then the entries.
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

 private:
  friend class AcDbDictionaryIterator;
  friend struct AcDbObjectState;
  struct Entries;  // names and ids, in order, with a hash index
  Entries* mEntries = nullptr;
};
