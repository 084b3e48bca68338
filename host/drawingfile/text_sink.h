// Where the writer puts the saved text: all of it in a string, or a file that
// takes it in pieces, so that a large drawing is never held whole as text.
#pragma once
#include <string>

#include "drawingfile/file_replacement.h"

namespace drawingfile {

class TextSink {
 public:
  // Keeps the whole text in *text.
  explicit TextSink(std::string* text) : mText(text) {}
  // Writes into the file's temporary piece by piece; a failure is kept in *error.
  TextSink(FileReplacement* file, std::string* error) : mText(&mPiece), mFile(file), mError(error) {
    mPiece.reserve(kPiece + kPiece / 4);
  }

  void append(const std::string& s) { mText->append(s); spill(); }
  void append(const std::string& s, size_t from, size_t n) { mText->append(s, from, n); spill(); }
  void append(const char* s) { mText->append(s); spill(); }
  void append(size_t n, char c) { mText->append(n, c); spill(); }
  void push_back(char c) { mText->push_back(c); }
  // Hands over what is left; false when the file did not take all of it.
  bool finish() { return flush(); }

 private:
  static constexpr size_t kPiece = 1 << 20;
  void spill() {
    if (mFile && mPiece.size() >= kPiece) flush();
  }
  bool flush() {
    if (!mFile || !mOk) return mOk;
    mOk = mFile->write(mPiece.data(), mPiece.size(), mError);
    mPiece.clear();
    return mOk;
  }

  std::string* mText;
  std::string mPiece;
  FileReplacement* mFile = nullptr;
  std::string* mError = nullptr;
  bool mOk = true;
};

}  // namespace drawingfile
