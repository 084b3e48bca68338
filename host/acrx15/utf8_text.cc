// UTF-8 text: its check and its form in messages.
#include "acrx15/utf8_text.h"

namespace hoststrict {

size_t utf8Length(std::string_view text, size_t i) {
  // A position past the end reads as 0, which is no continuation byte, so a sequence cut off by
  // the end of the text gives 0.
  auto byte = [&](size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
  unsigned c = byte(i);
  if (c < 0x80) return 1;
  size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
  if (n == 0 || c > 0xF4 || c == 0xC0 || c == 0xC1) return 0;
  // Narrowing the second byte is enough to refuse three-byte and four-byte overlong forms,
  // surrogates and values above U+10FFFF: ED A0 80 would be U+D800, and A0 is above the 9F allowed
  // after ED.
  unsigned lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
  if (c == 0xE0) lo = 0xA0;
  if (c == 0xED) hi = 0x9F;
  if (c == 0xF0) lo = 0x90;
  if (c == 0xF4) hi = 0x8F;
  if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
  for (size_t k = 2; k < n; ++k)
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  return n;
}

std::string jsonString(std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    size_t n = utf8Length(text, i);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (n == 1 && (c < 0x20 || c == 0x7f)) {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else if (n == 0) {
      out += "\\x";  // not JSON: no JSON escape names a lone byte
      out += kHex[c >> 4];
      out += kHex[c & 15];
      // Steps over this one byte, since a length of 0 would loop forever; the bytes after it are
      // judged afresh.
      n = 1;
    } else {
      out.append(text.substr(i, n));
    }
    i += n;
  }
  return out + "\"";
}

bool validUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    size_t n = utf8Length(text, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

}  // namespace hoststrict
