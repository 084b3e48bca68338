// The host's growable array. It starts empty and reports a growth step of 8; its
// storage grows geometrically underneath, so appending n items costs O(n) in all.
#pragma once
#include <cstddef>
#include <cstdlib>
#include <new>
#include <utility>

// Items live in raw malloc storage: the slots below mLogical hold constructed objects and those
// from there to mPhysical are bare memory, so each change of length constructs or destroys in
// place. Indexes are not checked, and first and last need a non-empty array. A reallocation moves
// the items, which ends the validity of earlier pointers and references to them.
template <typename T>
class AcArray {
 public:
  explicit AcArray(int physicalLength = 0, int growLength = 8)
      : mGrowLength(growLength > 0 ? growLength : 8) {
    if (physicalLength > 0) setPhysicalLength(physicalLength);
  }
  AcArray(const AcArray& other) : mGrowLength(other.mGrowLength) { *this = other; }
  AcArray& operator=(const AcArray& other) {
    if (this == &other) return *this;
    setLogicalLength(0);
    // Room is made once up front, so the appends below never reallocate. Storage that is already
    // large enough is reused, and the growth step stays this array's own.
    if (other.mLogical > mPhysical) reserve(other.mLogical);
    for (int i = 0; i < other.mLogical; ++i) append(other.mData[i]);
    return *this;
  }
  ~AcArray() { setPhysicalLength(0); }

  int length() const { return mLogical; }
  int logicalLength() const { return mLogical; }
  int physicalLength() const { return mPhysical; }
  int growLength() const { return mGrowLength; }
  bool isEmpty() const { return mLogical == 0; }

  T& operator[](int i) { return mData[i]; }
  const T& operator[](int i) const { return mData[i]; }
  T& at(int i) { return mData[i]; }
  const T& at(int i) const { return mData[i]; }
  T& first() { return mData[0]; }
  T& last() { return mData[mLogical - 1]; }
  const T& first() const { return mData[0]; }
  const T& last() const { return mData[mLogical - 1]; }
  T* asArrayPtr() { return mData; }
  const T* asArrayPtr() const { return mData; }

  // Appends at the end and returns the new item's index.
  int append(const T& value) {
    if (mLogical == mPhysical) {
      T copy(value);  // value may live in this array
      grow();
      new (&mData[mLogical]) T(std::move(copy));
    } else {
      new (&mData[mLogical]) T(value);
    }
    return mLogical++;
  }
  bool contains(const T& value, int start = 0) const { return find(value, start) >= 0; }
  int find(const T& value, int start = 0) const {
    for (int i = start; i < mLogical; ++i)
      if (mData[i] == value) return i;
    return -1;
  }
  // Closes the gap by moving each later item down one place, which keeps the order. The index must
  // be that of an existing item.
  AcArray& removeAt(int index) {
    for (int i = index; i + 1 < mLogical; ++i) mData[i] = std::move(mData[i + 1]);
    mData[--mLogical].~T();
    return *this;
  }
  AcArray& removeAll() { return setLogicalLength(0); }
  // Shrinking destroys items from the end but keeps the storage. Growing reserves exactly n and
  // value-initialises the new items, so numbers and pointers start as zero.
  AcArray& setLogicalLength(int n) {
    if (n > mPhysical) reserve(n);
    while (mLogical > n) mData[--mLogical].~T();
    while (mLogical < n) new (&mData[mLogical++]) T();
    return *this;
  }
  // Releases or resizes the storage; 0 gives all storage back.
  AcArray& setPhysicalLength(int n) {
    if (n == 0) {
      while (mLogical > 0) mData[--mLogical].~T();
      std::free(mData);
      mData = nullptr;
      mPhysical = 0;
      return *this;
    }
    // The surplus items are destroyed first, because reallocate moves all mLogical items and needs
    // room for them.
    if (n < mLogical) setLogicalLength(n);
    reallocate(n);
    return *this;
  }

 private:
  void grow() {
    // With a growth length of 8 the storage goes 0, 8, 16, 32; the growth length counts only while
    // the storage is smaller than it.
    int step = mPhysical < mGrowLength ? mGrowLength : mPhysical;  // doubling
    reallocate(mPhysical + step);
  }
  void reserve(int n) {
    if (n > mPhysical) reallocate(n);
  }
  void reallocate(int n) {
    T* fresh = static_cast<T*>(std::malloc(sizeof(T) * static_cast<size_t>(n)));
    // Thrown before anything is changed, so the array still holds its old items and storage.
    if (!fresh) throw std::bad_alloc();
    for (int i = 0; i < mLogical; ++i) {
      new (&fresh[i]) T(std::move(mData[i]));
      mData[i].~T();
    }
    std::free(mData);
    mData = fresh;
    mPhysical = n;
  }

  T* mData = nullptr;
  int mLogical = 0;
  int mPhysical = 0;
  int mGrowLength;
};

typedef AcArray<void*> AcDbVoidPtrArray;
