// The text of a drawing file for the event parser, read through a buffer with
// pread: the steps of RapidJSON's FileReadStream, so that the parser costs the
// same, and two more for a parse of a part of the file. The offsets it tells are
// those of the file wherever it began; it may begin with a few bytes of its own
// before the file's text (the opening of a list whose items it is to take); and
// it can go on at a later offset, a part that another parse took meanwhile. A
// file that cannot be read at an offset (a pipe) is read in turn from where it
// stands, and cannot jump.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace drawingfile {

class FileTextStream {
 public:
  typedef char Ch;

  // The text of fd from offset on, after prefix (its bytes told at the offsets
  // just before offset, which must leave room for them).
  FileTextStream(int fd, uint64_t offset, std::string_view prefix = {});

  Ch Peek() const { return *mCurrent; }
  Ch Take() {
    Ch c = *mCurrent;
    read();
    return c;
  }
  size_t Tell() const { return mCount + static_cast<size_t>(mCurrent - mBuffer); }
  // Goes on at offset, later in the file.
  void jumpTo(uint64_t offset);
  // Whether a read of the file failed (the text then ended there), and why (errno).
  bool failed() const { return mFailed; }
  int failure() const { return mFailure; }

  // The parser's writing side, which a stream it only reads never takes.
  Ch* PutBegin() { return nullptr; }
  void Put(Ch) {}
  void Flush() {}
  size_t PutEnd(Ch*) { return 0; }

 private:
  void read() {
    if (mCurrent < mLast) {
      ++mCurrent;
    } else if (!mEof) {
      mCount += mReadCount;
      fill(0);
    }
  }
  // Reads the next buffer's worth from mNext on, after the first keep bytes
  // already at the buffer's start.
  void fill(size_t keep);

  static constexpr size_t kBufferSize = 1 << 16;
  int mFd;
  uint64_t mNext;  // the file's offset of the next read
  std::vector<Ch> mStorage;
  Ch* mBuffer;
  Ch* mLast = nullptr;
  Ch* mCurrent = nullptr;
  size_t mReadCount = 0;
  size_t mCount = 0;
  bool mEof = false;
  bool mFailed = false;
  bool mInTurn = false;  // read, not pread
  int mFailure = 0;
};

}  // namespace drawingfile
