#include "drawingfile/file_text_stream.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace drawingfile {

FileTextStream::FileTextStream(int fd, uint64_t offset, std::string_view prefix)
    : mFd(fd), mNext(offset), mStorage(kBufferSize + 1), mBuffer(mStorage.data()) {
  if (!prefix.empty()) std::memcpy(mBuffer, prefix.data(), prefix.size());
  mCount = static_cast<size_t>(offset - prefix.size());
  fill(prefix.size());
}

void FileTextStream::jumpTo(uint64_t offset) {
  mNext = offset;
  mCount = static_cast<size_t>(offset);
  mEof = false;
  fill(0);
}

void FileTextStream::fill(size_t keep) {
  size_t got = keep;
  while (got < kBufferSize) {
    ssize_t n = mInTurn ? ::read(mFd, mBuffer + got, kBufferSize - got)
                        : pread(mFd, mBuffer + got, kBufferSize - got, static_cast<off_t>(mNext));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == ESPIPE && !mInTurn) {
      mInTurn = true;
      continue;
    }
    if (n < 0) mFailed = true, mFailure = errno;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
    mNext += static_cast<uint64_t>(n);
  }
  mReadCount = got;
  mCurrent = mBuffer;
  // As RapidJSON's stream: the last byte read, and a zero byte after the end of
  // the text, which the parser takes for the end.
  mLast = mBuffer + (got ? got - 1 : 0);
  if (got < kBufferSize) {
    mBuffer[got] = '\0';
    mLast = mBuffer + got;
    mEof = true;
  }
}

}  // namespace drawingfile
