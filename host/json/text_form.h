// The pieces of the indented text in the file's form, for any text that takes
// append(const char*, size_t) and push_back(char): a string in quotes with its
// escapes, a number in the shortest form that reads back to the same double.
#pragma once
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace hjson {

// Where the first character at or after from that needs an escape is (a control
// character, '"' or '\\'); n when there is none. Eight bytes at a time.
inline size_t escapeAt(const char* s, size_t from, size_t n) {
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
  size_t i = from;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, s + i, 8);
    uint64_t quote = w ^ (kOnes * '"'), backslash = w ^ (kOnes * '\\');
    uint64_t hit = ((w - kOnes * 0x20) & ~w) | ((quote - kOnes) & ~quote) |
                   ((backslash - kOnes) & ~backslash);
    if (hit & kHighs) break;
  }
  if (i == n) return n;
  if (i + 8 > n) {  // the last bytes, padded with a letter
    uint64_t w = kOnes * 'a';
    std::memcpy(&w, s + i, n - i);
    uint64_t quote = w ^ (kOnes * '"'), backslash = w ^ (kOnes * '\\');
    uint64_t hit = ((w - kOnes * 0x20) & ~w) | ((quote - kOnes) & ~quote) |
                   ((backslash - kOnes) & ~backslash);
    if (!(hit & kHighs)) return n;
  }
  for (; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x20 || c == '"' || c == '\\') return i;
  }
  return n;
}

template <class Out>
void quoteInto(Out* out, const char* s, size_t n) {
  static const char kHex[] = "0123456789abcdef";
  out->push_back('"');
  size_t run = 0;
  for (size_t i = escapeAt(s, 0, n); i < n; i = escapeAt(s, i + 1, n)) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    out->append(s + run, i - run);
    run = i + 1;
    switch (c) {
      case '"': out->append("\\\"", 2); break;
      case '\\': out->append("\\\\", 2); break;
      case '\b': out->append("\\b", 2); break;
      case '\f': out->append("\\f", 2); break;
      case '\n': out->append("\\n", 2); break;
      case '\r': out->append("\\r", 2); break;
      case '\t': out->append("\\t", 2); break;
      default: {
        char u[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
        out->append(u, 6);
      }
    }
  }
  out->append(s + run, n - run);
  out->push_back('"');
}

// The characters of d in the shortest form, into buf (32 bytes); their count.
// Integers below 2^53 take a quick way to the same text: digits, or the
// exponent form where that is shorter, as std::to_chars chooses.
inline size_t numberText(double d, char* buf) {
  if (!std::isfinite(d)) {  // JSON has no such number
    buf[0] = 'n', buf[1] = 'u', buf[2] = 'l', buf[3] = 'l';
    return 4;
  }
  if (d != 0 && std::fabs(d) < 9007199254740992.0 && d == std::trunc(d)) {
    int64_t v = static_cast<int64_t>(d);
    char digits[20];
    size_t k = 0;
    uint64_t u = v < 0 ? static_cast<uint64_t>(-v) : static_cast<uint64_t>(v);
    do {
      digits[k++] = static_cast<char>('0' + u % 10);
      u /= 10;
    } while (u);
    size_t zeros = 0;  // trailing
    while (zeros < k && digits[zeros] == '0') ++zeros;
    size_t significant = k - zeros;
    size_t exponentForm = significant + (significant > 1 ? 1 : 0) + 4;  // "d.ddde+XX"
    if (k <= exponentForm) {
      size_t n = 0;
      if (v < 0) buf[n++] = '-';
      while (k) buf[n++] = digits[--k];
      return n;
    }
  }
  // Up to four decimals below 2^31 (a coordinate as typed): the decimal that
  // reads back to d with the fewest places is the shortest form, written as
  // digits where the exponent form is not shorter. Below 2^31 a double's spacing
  // is far under 10^-4, so that decimal is the only one of its places.
  static const double kScale[] = {1, 10, 100, 1000, 10000};
  if (std::fabs(d) < 2147483648.0 && d != std::trunc(d)) {
    for (int places = 1; places <= 4; ++places) {
      double scaled = std::round(d * kScale[places]);
      if (scaled / kScale[places] != d) continue;
      uint64_t u = static_cast<uint64_t>(std::fabs(scaled));
      char digits[20];
      size_t k = 0;
      do {
        digits[k++] = static_cast<char>('0' + u % 10);
        u /= 10;
      } while (u);
      size_t significant = k;  // the last digit is not 0: fewer places would do
      size_t integerDigits = k > static_cast<size_t>(places) ? k - places : 1;
      size_t fixed = integerDigits + 1 + places;
      size_t exponentForm = significant + (significant > 1 ? 1 : 0) + 4;
      if (fixed > exponentForm) break;
      size_t n = 0;
      if (d < 0) buf[n++] = '-';
      for (size_t i = integerDigits + places; i-- > 0;) {
        if (i + 1 == static_cast<size_t>(places)) buf[n++] = '.';
        buf[n++] = i < k ? digits[i] : '0';
      }
      return n;
    }
  }
  return static_cast<size_t>(std::to_chars(buf, buf + 32, d).ptr - buf);
}

template <class Out>
void numberInto(Out* out, double d) {
  char buf[32];
  out->append(buf, numberText(d, buf));
}

}  // namespace hjson
