// Small owners for drawing objects, so that every path closes or deletes them.
#pragma once
#include "dbmain.h"

// An object open in the drawing: closed when the scope ends, unless released.
// The close's status is not examined.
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
  // The caller takes over the object.
  T* release() {
    T* object = mObject;
    mObject = nullptr;
    return object;
  }
  void close() {
    if (mObject) release()->close();
  }
  // Closes the object held, then holds object.
  void reset(T* object) {
    close();
    mObject = object;
  }

 private:
  T* mObject;
};

// A new object that has not entered the drawing (or a host allocation the module
// deletes): deleted when the scope ends, unless released.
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
  // Deletes the object held, then holds object.
  void reset(T* object) {
    delete mObject;
    mObject = object;
  }

 private:
  T* mObject;
};
