/*
 * Turns arbitrary bytes into page text or link text one byte at a time, so UTF-8 passes through
 * the escaping whole and leaves the encoding as one %XX per byte. A link to a file is worked out
 * as a path first and encoded last.
 */
#include "cadbatch/html_text.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace cadbatch {

std::string htmlEscaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

std::string percentEncoded(const std::string& text, bool keepSlash) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  // Unsigned, since the byte's halves index kHex: 0xE9 gives 14 and 9, so %E9, where a negative
  // char would index before the array.
  for (unsigned char c : text) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '-' || c == '.' || c == '_' || c == '~' || (keepSlash && c == '/');
    if (plain) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

std::string relativeLink(const std::string& file, const std::string& pageFolder) {
  std::error_code ec;
  fs::path target = fs::absolute(file, ec).lexically_normal();
  fs::path folder = fs::absolute(pageFolder.empty() ? "." : pageFolder, ec).lexically_normal();
  fs::path relative = target.lexically_relative(folder);
  // No relative path exists between different roots; the absolute path is then the link.
  if (relative.empty()) relative = target;
  return percentEncoded(relative.generic_string(), true);
}

}  // namespace cadbatch
