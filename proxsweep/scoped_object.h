// Small owners for drawing objects, so that every path closes or deletes them.
#pragma once
#include "dbmain.h"

// An object open in the drawing: closed when the scope ends, unless released.
template <class T>
class ScopedOpen {
 public:
  explicit ScopedOpen(T* object = nullptr) : mObject(object) {}
  ~ScopedOpen() { close(); }
  ScopedOpen(const ScopedOpen&) = delete;
  ScopedOpen& operator=(const ScopedOpen&) = delete;

  T* get() const { return mObject; }
  T* operator->() const { return mObject; }
  explicit operator bool() const { return mObject != nullptr; }
  // The caller takes over the object (it was deleted, or closed elsewhere).
  T* release() {
    T* object = mObject;
    mObject = nullptr;
    return object;
  }
  // Closes now; the close's status is not examined.
  void close() {
    if (mObject) release()->close();
  }

 private:
  T* mObject;
};

// A new object that has not entered the drawing: deleted when the scope ends,
// unless released (it entered the drawing, and its owner now is the drawing).
template <class T>
class ScopedNew {
 public:
  explicit ScopedNew(T* object = nullptr) : mObject(object) {}
  ~ScopedNew() { delete mObject; }
  ScopedNew(const ScopedNew&) = delete;
  ScopedNew& operator=(const ScopedNew&) = delete;

  T* get() const { return mObject; }
  T* operator->() const { return mObject; }
  explicit operator bool() const { return mObject != nullptr; }
  T* release() {
    T* object = mObject;
    mObject = nullptr;
    return object;
  }

 private:
  T* mObject;
};

// A new drawing object through the host's allocation; null when the allocation fails.
template <class T>
T* newDbObject() {
  void* memory = AcDbObject::operator new(sizeof(T));
  if (!memory) return nullptr;
  return ::new (memory) T();
}
