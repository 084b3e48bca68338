// Runtime dictionaries: objects under string keys, and entry ids from 1 to numEntries().
#pragma once
#include "rxobject.h"

class AcRxDictionaryIterator {
 public:
  virtual ~AcRxDictionaryIterator();
  virtual const char* key() const = 0;
  virtual AcRxObject* object() const = 0;
  virtual Adesk::UInt32 id() const = 0;
  virtual bool done() const = 0;
  virtual bool next() = 0;

 protected:
  AcRxDictionaryIterator();
};

class AcRxDictionary : public AcRxObject {
 public:
  static AcRxClass* desc();
  static AcRxDictionary* cast(const AcRxObject* p);
  AcRxClass* isA() const override;
  ~AcRxDictionary() override;

  // The object under a key or an entry id; null when there is none.
  virtual AcRxObject* at(const char* key) const = 0;
  virtual AcRxObject* at(Adesk::UInt32 id) const = 0;
  // Puts an object under a key and gives back the object that was there, if any.
  virtual AcRxObject* atPut(const char* key, AcRxObject* pObject) = 0;
  virtual AcRxObject* atPut(const char* key, AcRxObject* pObject, Adesk::UInt32& retId) = 0;
  // Takes the entry out and gives its object back to the caller.
  virtual AcRxObject* remove(const char* key) = 0;
  virtual bool has(const char* key) const = 0;
  virtual Adesk::UInt32 idAt(const char* key) const = 0;  // 0 when absent
  virtual const char* keyAt(Adesk::UInt32 id) const = 0;  // null when absent
  virtual Adesk::UInt32 numEntries() const = 0;
  virtual AcRxDictionaryIterator* newIterator(AcRx::DictIterType type = AcRx::kDictSorted) = 0;
  // True when deleting the dictionary deletes the objects in it.
  virtual bool deletesObjects() const = 0;
  virtual bool isCaseSensitive() const = 0;
  virtual bool isSorted() const = 0;

 protected:
  AcRxDictionary();
};
