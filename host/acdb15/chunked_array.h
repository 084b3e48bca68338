// An array that grows by whole chunks: elements never move, so pointers to them
// stay valid; an element is found by its position in constant time, and growth
// allocates one chunk for many elements. Elements are only ever added. Stand-in
// only.
#pragma once
#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

namespace hostdb {

template <class T, size_t kChunkBits = 8>
class ChunkedArray {
 public:
  static constexpr size_t kChunk = size_t{1} << kChunkBits;

  ChunkedArray() = default;
  ChunkedArray(const ChunkedArray&) = delete;
  ChunkedArray& operator=(const ChunkedArray&) = delete;

  // A new element at the end, value-initialised.
  T& emplace_back() {
    if ((mSize & (kChunk - 1)) == 0 && (mSize >> kChunkBits) == mChunks.size())
      mChunks.emplace_back(new T[kChunk]());
    T& added = (*this)[mSize];
    ++mSize;
    return added;
  }
  T& back() { return (*this)[mSize - 1]; }
  T& operator[](size_t i) { return mChunks[i >> kChunkBits][i & (kChunk - 1)]; }
  const T& operator[](size_t i) const { return mChunks[i >> kChunkBits][i & (kChunk - 1)]; }
  size_t size() const { return mSize; }
  bool empty() const { return mSize == 0; }

  template <class Owner, class Element>
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = Element*;
    using reference = Element&;
    Iterator(Owner* array, size_t i) : mArray(array), mIndex(i) {}
    reference operator*() const { return (*mArray)[mIndex]; }
    pointer operator->() const { return &(*mArray)[mIndex]; }
    Iterator& operator++() {
      ++mIndex;
      return *this;
    }
    bool operator==(const Iterator& o) const { return mIndex == o.mIndex; }
    bool operator!=(const Iterator& o) const { return mIndex != o.mIndex; }

   private:
    Owner* mArray;
    size_t mIndex;
  };
  using iterator = Iterator<ChunkedArray, T>;
  using const_iterator = Iterator<const ChunkedArray, const T>;
  iterator begin() { return iterator(this, 0); }
  iterator end() { return iterator(this, mSize); }
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, mSize); }

 private:
  std::vector<std::unique_ptr<T[]>> mChunks;
  size_t mSize = 0;
};

}  // namespace hostdb
