// Places in the text of a drawing file. The reader keeps only byte offsets; the
// line and column of one are counted when a message that names the place is made
// (a refusal or a warning), from the file itself or the text given.
#pragma once
#include <cstdint>
#include <string>

namespace drawingfile {

class TextPlaces {
 public:
  // The text is either a file (read again from its start when a place is asked
  // for) or a string kept by the caller for the lifetime of this object.
  static TextPlaces ofFile(const std::string& path);
  static TextPlaces ofText(const std::string* text);

  // "line L, column C" of the byte at offset (columns count bytes, from 1).
  std::string lineColumn(uint64_t offset);
  // The byte at offset in words ("'x'", "byte 0x0A", "the end of the text").
  std::string byteAt(uint64_t offset);
  // Whether the text has a byte at offset (a zero byte, where a parser saw the end).
  bool hasByte(uint64_t offset) {
    unsigned char c;
    return at(offset, &c);
  }
  // The first byte at or after offset that is not a blank, ',' or ':': where a
  // value whose scan began at offset actually begins.
  uint64_t valueStart(uint64_t offset);

 private:
  TextPlaces() = default;
  // Reads the byte at offset; false past the end.
  bool at(uint64_t offset, unsigned char* byte);

  std::string mPath;
  const std::string* mText = nullptr;
  // Counting resumes from the last place asked for when the next lies after it.
  uint64_t mCountedTo = 0;
  long mLine = 1, mLineStart = 0;
};

}  // namespace drawingfile
