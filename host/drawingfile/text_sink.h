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

  // The text the writer appends to; it stays the same string for the sink's
  // lifetime. spill() hands a full piece on to the file (call it between
  // entries: the text may be emptied).
  std::string& text() { return *mText; }
  void spill() {
    if (mFile && mPiece.size() >= kPiece) flush();
  }
  // Hands over what is left; false when the file did not take all of it.
  bool finish() { return flush(); }

 private:
  static constexpr size_t kPiece = 1 << 20;
  // After a failure the rest is dropped as it comes, so that it does not pile up.
  bool flush() {
    if (!mFile) return true;
    if (mOk) mOk = mFile->write(mPiece.data(), mPiece.size(), mError);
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
