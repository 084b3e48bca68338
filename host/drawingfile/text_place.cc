/*
 * Turns byte offsets into words for messages, reading from a string when one was given and
 * otherwise from the file, which is opened anew for each request. Single bytes all come through
 * at, which also tells where the text ends. Only lineColumn keeps state between calls: how far it
 * has counted, and the line it had reached there.
 */
#include "drawingfile/text_place.h"

#include <cstdio>
#include <fstream>

namespace drawingfile {

TextPlaces TextPlaces::ofFile(const std::string& path) {
  TextPlaces p;
  p.mPath = path;
  return p;
}

TextPlaces TextPlaces::ofText(const std::string* text) {
  TextPlaces p;
  p.mText = text;
  return p;
}

bool TextPlaces::at(uint64_t offset, unsigned char* byte) {
  if (mText) {
    if (offset >= mText->size()) return false;
    *byte = static_cast<unsigned char>((*mText)[offset]);
    return true;
  }
  std::ifstream in(mPath, std::ios::binary);
  // Seeking past the end of a file can succeed, so it is the get below that finds the end.
  if (!in.seekg(static_cast<std::streamoff>(offset))) return false;
  char c;
  if (!in.get(c)) return false;
  *byte = static_cast<unsigned char>(c);
  return true;
}

std::string TextPlaces::lineColumn(uint64_t offset) {
  // Earlier line starts are not kept, so a place before the last one is counted from the top
  // again.
  if (offset < mCountedTo) mCountedTo = 0, mLine = 1, mLineStart = 0;
  if (mText) {
    uint64_t end = offset < mText->size() ? offset : mText->size();
    for (uint64_t i = mCountedTo; i < end; ++i)
      if ((*mText)[i] == '\n') ++mLine, mLineStart = static_cast<long>(i + 1);
  } else {
    std::ifstream in(mPath, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(mCountedTo));
    char buf[1 << 16];
    uint64_t pos = mCountedTo;
    while (pos < offset && in) {
      uint64_t want = offset - pos < sizeof buf ? offset - pos : sizeof buf;
      in.read(buf, static_cast<std::streamsize>(want));
      std::streamsize got = in.gcount();
      if (got <= 0) break;
      for (std::streamsize i = 0; i < got; ++i)
        if (buf[i] == '\n') mLine++, mLineStart = static_cast<long>(pos + static_cast<uint64_t>(i) + 1);
      pos += static_cast<uint64_t>(got);
    }
  }
  mCountedTo = offset;
  return "line " + std::to_string(mLine) + ", column " +
         std::to_string(static_cast<long>(offset) - mLineStart + 1);
}

std::string TextPlaces::byteAt(uint64_t offset) {
  unsigned char c;
  if (!at(offset, &c)) return "the end of the text";
  // Control bytes and bytes outside ASCII are given in hex, since one byte of a longer UTF-8
  // character cannot be shown alone.
  if (c < 0x20 || c >= 0x7f) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "byte 0x%02X", c);
    return buf;
  }
  return std::string("'") + static_cast<char>(c) + "'";
}

uint64_t TextPlaces::valueStart(uint64_t offset) {
  unsigned char c;
  while (at(offset, &c) && (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == ':'))
    ++offset;
  return offset;
}

}  // namespace drawingfile
