/// \file
/// The host's growable array, and the array of pointers that explode fills.
#pragma once
#include <cstddef>
#include <cstdlib>
#include <new>
#include <utility>

/// The host's growable array of T. It starts empty and reports a growth step of 8; its
/// storage grows geometrically underneath, so appending n items costs O(n) in all.
/// Indexes are not checked: an index out of range is the caller's error, as with a
/// plain array.
template <typename T>
class AcArray {
 public:
  /// An empty array with room for physicalLength items; a growLength of 0 or less is 8.
  explicit AcArray(int physicalLength = 0, int growLength = 8)
      : mGrowLength(growLength > 0 ? growLength : 8) {
    if (physicalLength > 0) setPhysicalLength(physicalLength);
  }
  /// A copy of other's items.
  AcArray(const AcArray& other) : mGrowLength(other.mGrowLength) { *this = other; }
  /// Replaces the items with copies of other's.
  AcArray& operator=(const AcArray& other) {
    if (this == &other) return *this;
    setLogicalLength(0);
    // Room is made once up front, so the appends below never reallocate. Storage that is already
    // large enough is reused, and the growth step stays this array's own.
    if (other.mLogical > mPhysical) reserve(other.mLogical);
    for (int i = 0; i < other.mLogical; ++i) append(other.mData[i]);
    return *this;
  }
  /// Destroys the items and gives the storage back.
  ~AcArray() { setPhysicalLength(0); }

  int length() const { return mLogical; }         ///< The number of items.
  int logicalLength() const { return mLogical; }  ///< The number of items, as length().
  int physicalLength() const { return mPhysical; }  ///< The number of items there is room for.
  int growLength() const { return mGrowLength; }  ///< The growth step reported (8 unless given).
  bool isEmpty() const { return mLogical == 0; }  ///< True when there is no item.

  T& operator[](int i) { return mData[i]; }              ///< Item i (not checked).
  const T& operator[](int i) const { return mData[i]; }  ///< Item i (not checked).
  T& at(int i) { return mData[i]; }                      ///< Item i (not checked).
  const T& at(int i) const { return mData[i]; }          ///< Item i (not checked).
  T& first() { return mData[0]; }                        ///< The first item; the array must not be empty.
  T& last() { return mData[mLogical - 1]; }              ///< The last item; the array must not be empty.
  const T& first() const { return mData[0]; }            ///< The first item; the array must not be empty.
  const T& last() const { return mData[mLogical - 1]; }  ///< The last item; the array must not be empty.
  T* asArrayPtr() { return mData; }              ///< The items as a plain array; null while there is no room.
  const T* asArrayPtr() const { return mData; }  ///< The items as a plain array; null while there is no room.

  /// Appends at the end and returns the new item's index. value may be an item of
  /// this array. Throws std::bad_alloc when the memory runs out.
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
  /// True when an item from index start on equals value.
  bool contains(const T& value, int start = 0) const { return find(value, start) >= 0; }
  /// The index of the first item from start on that equals value, or -1.
  int find(const T& value, int start = 0) const {
    for (int i = start; i < mLogical; ++i)
      if (mData[i] == value) return i;
    return -1;
  }
  /// Removes item index (not checked), moving the later items down.
  AcArray& removeAt(int index) {
    for (int i = index; i + 1 < mLogical; ++i) mData[i] = std::move(mData[i + 1]);
    mData[--mLogical].~T();
    return *this;
  }
  /// Removes every item; the storage stays.
  AcArray& removeAll() { return setLogicalLength(0); }
  /// Makes the array n items long: items past n are destroyed, new ones are made with T().
  AcArray& setLogicalLength(int n) {
    if (n > mPhysical) reserve(n);
    while (mLogical > n) mData[--mLogical].~T();
    while (mLogical < n) new (&mData[mLogical++]) T();
    return *this;
  }
  /// Releases or resizes the storage; 0 destroys every item and gives all storage back.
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

/// The array of pointers that AcDbEntity::explode fills with new entities.
typedef AcArray<void*> AcDbVoidPtrArray;
