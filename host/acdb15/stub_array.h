// The stubs of one drawing, in chunks: stubs never move, so ids (stub pointers)
// stay valid; a stub is found by its position in constant time; growth allocates
// one chunk for hundreds of stubs. Each chunk is aligned to its size and starts
// with its database, so that a stub knows its database without a field of its own.
// Stubs are only ever added. When the database is deleted its chunks are kept,
// emptied, with no database: an id a module kept from it is then known as an id of
// a deleted database, and never read from freed memory (24 bytes per object, kept
// until the process ends). Stand-in only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <new>
#include <vector>

#include "acdb15/object_state.h"

namespace hostdb {

class StubArray {
 public:
  static constexpr size_t kChunkBytes = 16384;

  explicit StubArray(AcDbDatabase* db) : mDatabase(db) {}
  ~StubArray() {
    std::vector<Chunk*>& kept = retired();
    kept.reserve(kept.size() + mChunks.size());
    for (Chunk* c : mChunks) {
      c->database = nullptr;
      for (AcDbStub& s : c->stubs) s.object = nullptr;
      kept.push_back(c);
    }
  }
  StubArray(const StubArray&) = delete;
  StubArray& operator=(const StubArray&) = delete;

  // A new stub at the end.
  AcDbStub& emplace_back() {
    if (mFill == kPerChunk) {
      mChunks.reserve(mChunks.size() + 1);
      void* memory = ::operator new(sizeof(Chunk), std::align_val_t(kChunkBytes));
      mChunks.push_back(::new (memory) Chunk{mDatabase, {}});
      mFill = 0;
    }
    ++mSize;
    return mChunks.back()->stubs[mFill++];
  }
  AcDbStub& operator[](size_t i) { return mChunks[i / kPerChunk]->stubs[i % kPerChunk]; }
  const AcDbStub& operator[](size_t i) const {
    return mChunks[i / kPerChunk]->stubs[i % kPerChunk];
  }
  size_t size() const { return mSize; }

  // The database of the array that holds a stub; null once it is deleted.
  static AcDbDatabase* databaseOf(const AcDbStub* s) {
    uintptr_t chunk = reinterpret_cast<uintptr_t>(s) & ~static_cast<uintptr_t>(kChunkBytes - 1);
    return reinterpret_cast<const Chunk*>(chunk)->database;
  }

  template <class Owner, class Element>
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = AcDbStub;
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
  // An iteration sees the stubs there were when it began.
  using iterator = Iterator<StubArray, AcDbStub>;
  using const_iterator = Iterator<const StubArray, const AcDbStub>;
  iterator begin() { return iterator(this, 0); }
  iterator end() { return iterator(this, mSize); }
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, mSize); }

 private:
  struct Chunk;
  static constexpr size_t kPerChunk = (kChunkBytes - sizeof(AcDbDatabase*)) / sizeof(AcDbStub);
  struct Chunk {
    AcDbDatabase* database;
    AcDbStub stubs[kPerChunk];
  };
  static_assert(sizeof(Chunk) <= kChunkBytes, "a chunk fits its alignment");

  // The chunks of deleted databases; held from a pointer that is never freed.
  static std::vector<Chunk*>& retired() {
    static std::vector<Chunk*>* chunks = new std::vector<Chunk*>;
    return *chunks;
  }

  AcDbDatabase* mDatabase;
  std::vector<Chunk*> mChunks;
  size_t mSize = 0;
  size_t mFill = kPerChunk;  // stubs used in the last chunk
};

}  // namespace hostdb
