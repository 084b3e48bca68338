// Owners for what the assembly module hands out: keys, given back through their
// release operation, and child arrays, given back with delete[].
#pragma once
#include "mcadapi.h"

// A key released once when the scope ends (a null key is none).
template <class Key>
class ScopedKey {
 public:
  explicit ScopedKey(Key* key = nullptr) : mKey(key) {}
  ~ScopedKey() { reset(); }
  ScopedKey(const ScopedKey&) = delete;
  ScopedKey& operator=(const ScopedKey&) = delete;

  Key* get() const { return mKey; }
  // Releases the key now.
  void reset() {
    if (mKey) {
      Key* key = mKey;
      mKey = nullptr;
      key->release();
    }
  }

 private:
  Key* mKey;
};

// A child array freed with delete[] when the scope ends; its keys are released one
// by one by the walk, each slot set to null after.
class ScopedChildArray {
 public:
  explicit ScopedChildArray(AmiCompKey** children = nullptr) : mChildren(children) {}
  ~ScopedChildArray() { delete[] mChildren; }
  ScopedChildArray(const ScopedChildArray&) = delete;
  ScopedChildArray& operator=(const ScopedChildArray&) = delete;

  AmiCompKey** get() const { return mChildren; }

 private:
  AmiCompKey** mChildren;
};
