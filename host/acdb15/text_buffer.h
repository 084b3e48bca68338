// A growing text for the saved drawing: appends are inline and grow the storage
// by doubling, so that the writer's many small pieces cost a copy each and a
// cleared buffer keeps its storage for the next entry. Stand-in only.
#pragma once
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>

namespace hostdb {

class TextBuffer {
 public:
  TextBuffer() = default;
  TextBuffer(const TextBuffer&) = delete;
  TextBuffer& operator=(const TextBuffer&) = delete;

  const char* data() const { return mData.get(); }
  size_t size() const { return mSize; }
  bool empty() const { return mSize == 0; }
  void clear() { mSize = 0; }
  // Drops what follows the first n characters.
  void truncate(size_t n) {
    if (n < mSize) mSize = n;
  }
  char* at(size_t i) { return mData.get() + i; }
  void reserve(size_t n) {
    if (n > mCapacity) reallocate(n);
  }

  // Room for n more characters at the end, for the caller to fill.
  char* extend(size_t n) {
    if (mCapacity - mSize < n) grow(n);
    char* at = mData.get() + mSize;
    mSize += n;
    return at;
  }
  void append(const char* s, size_t n) {
    if (n) std::memcpy(extend(n), s, n);
  }
  void append(const std::string& s) { append(s.data(), s.size()); }
  void append(const TextBuffer& t, size_t from = 0) { append(t.data() + from, t.size() - from); }
  void push_back(char c) {
    if (mSize == mCapacity) grow(1);
    mData[mSize++] = c;
  }
  void spaces(size_t n) { std::memset(extend(n), ' ', n); }

 private:
  void grow(size_t n) {
    size_t want = mCapacity * 2;
    if (want < mSize + n) want = mSize + n;
    if (want < 256) want = 256;
    reallocate(want);
  }
  void reallocate(size_t n) {
    std::unique_ptr<char[]> bigger(new char[n]);
    if (mSize) std::memcpy(bigger.get(), mData.get(), mSize);
    mData = std::move(bigger);
    mCapacity = n;
  }

  std::unique_ptr<char[]> mData;
  size_t mSize = 0;
  size_t mCapacity = 0;
};

}  // namespace hostdb
