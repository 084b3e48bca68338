// Where the writer puts the saved text: all of it in a string, or a file that
// takes it in pieces, so that a large drawing is never held whole as text.
#pragma once
#include <string>

#include "acdb15/text_buffer.h"
#include "fileio/file_replacement.h"

namespace drawingfile {

class TextSink {
 public:
  // Gives the whole text to *text at finish().
  explicit TextSink(std::string* text) : mWhole(text) {}
  // Writes into the file's temporary piece by piece; a failure is kept in *error.
  TextSink(fileio::FileReplacement* file, std::string* error) : mFile(file), mError(error) {
    mText.reserve(kPiece + kPiece / 4);
  }

  // The text the writer appends to. spill() hands a full piece on to the file
  // (call it between entries: the text may be emptied).
  hostdb::TextBuffer& text() { return mText; }
  void spill() {
    if (mFile && mText.size() >= kPiece) flush();
  }
  // Hands over what is left; false when the file did not take all of it.
  bool finish() {
    if (mWhole) mWhole->assign(mText.data(), mText.size());
    return flush();
  }

 private:
  static constexpr size_t kPiece = 256 << 10;
  // After a failure the rest is dropped as it comes, so that it does not pile up.
  bool flush() {
    if (!mFile) return true;
    if (mOk) mOk = mFile->write(mText.data(), mText.size(), mError);
    mText.clear();
    return mOk;
  }

  hostdb::TextBuffer mText;
  std::string* mWhole = nullptr;
  fileio::FileReplacement* mFile = nullptr;
  std::string* mError = nullptr;
  bool mOk = true;
};

}  // namespace drawingfile
