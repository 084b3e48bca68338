/// \file
/// Runtime dictionaries: objects under string keys, and entry ids from 1 to numEntries().
#pragma once
#include "rxobject.h"

/// Walks a runtime dictionary's entries, made by AcRxDictionary::newIterator and
/// deleted by the caller before the command returns. It walks the entries of the
/// moment it was made.
/// \par Rule
/// Deleted once and not used after its delete: a deleted one reports a use and
/// answers as an iterator at its end (\ruletable, case `misuse/handout: a runtime
/// dictionary and its iterator used after delete`).
class AcRxDictionaryIterator {
 public:
  /// Deletes the iterator; a second delete is a contract violation.
  virtual ~AcRxDictionaryIterator();
  /// The current entry's key, lent by the host (never freed); null at the end.
  /// \lent
  virtual const char* key() const = 0;
  /// The current entry's object; null at the end.
  virtual AcRxObject* object() const = 0;
  /// The current entry's id; 0 at the end.
  virtual Adesk::UInt32 id() const = 0;
  /// True past the last entry.
  virtual bool done() const = 0;
  /// Moves to the next entry; false when the walk is then done.
  virtual bool next() = 0;

 protected:
  /// Made by the host only.
  AcRxDictionaryIterator();
};

/// A runtime dictionary: objects under string keys, and entry ids from 1 to
/// numEntries(). The system registry (acrxSysRegistry()) and its "ClassDictionary"
/// and "ServiceDictionary" are the host's; a module makes its own with
/// AcRxKernel::newAcRxDictionary and deletes it.
/// \par Rule
/// A module's dictionary is deleted once and not used after its delete (\ruletable,
/// cases `misuse/handout: a runtime dictionary deleted twice`, `a runtime dictionary
/// and its iterator used after delete`): a deleted one answers as an empty dictionary.
/// A module takes its services out of "ServiceDictionary" before it is unloaded
/// (case `misuse/objects: a service left in the registry at unload`).
class AcRxDictionary : public AcRxObject {
 public:
  /// The runtime class of AcRxDictionary.
  static AcRxClass* desc();
  /// p as an AcRxDictionary, or null when it is none.
  static AcRxDictionary* cast(const AcRxObject* p);
  /// The runtime class of AcRxDictionary.
  AcRxClass* isA() const override;
  /// Deletes the dictionary; a second delete is a contract violation.
  ~AcRxDictionary() override;

  /// The object under a key; null when there is none (or for a null key).
  virtual AcRxObject* at(const char* key) const = 0;
  /// The object of an entry id; null when there is none.
  virtual AcRxObject* at(Adesk::UInt32 id) const = 0;
  /// Puts an object under a key and gives back the object that was there, if any
  /// (null for a null key, which puts nothing).
  virtual AcRxObject* atPut(const char* key, AcRxObject* pObject) = 0;
  /// As atPut(key, pObject), with the entry's id in retId (0 when nothing was put).
  virtual AcRxObject* atPut(const char* key, AcRxObject* pObject, Adesk::UInt32& retId) = 0;
  /// Takes the entry out and gives its object back to the caller; null when there is none.
  virtual AcRxObject* remove(const char* key) = 0;
  /// True when an entry of the key exists.
  virtual bool has(const char* key) const = 0;
  /// The entry id of a key; 0 when absent.
  virtual Adesk::UInt32 idAt(const char* key) const = 0;
  /// The key of an entry id, lent by the host (never freed); null when absent.
  /// \lent
  virtual const char* keyAt(Adesk::UInt32 id) const = 0;
  /// The number of entries.
  virtual Adesk::UInt32 numEntries() const = 0;
  /// A new iterator that the caller deletes: kDictSorted by key, kDictCollated in
  /// the order the entries were added.
  /// \handout
  virtual AcRxDictionaryIterator* newIterator(AcRx::DictIterType type = AcRx::kDictSorted) = 0;
  /// True when deleting the dictionary deletes the objects in it (never, for the
  /// host's dictionaries).
  virtual bool deletesObjects() const = 0;
  /// False when keys compare without case.
  virtual bool isCaseSensitive() const = 0;
  /// True when entry ids follow the keys' order.
  virtual bool isSorted() const = 0;

 protected:
  /// Made by the host only.
  AcRxDictionary();
};
