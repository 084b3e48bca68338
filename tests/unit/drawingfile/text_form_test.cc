// Numbers are saved in the shortest form that reads back to the same double (the
// quick way for integers gives std::to_chars's text exactly); strings with every
// character that needs it escaped, wherever it stands.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "acdb15/entry_text.h"
#include "json/text_form.h"

namespace {

std::string quick(double d) {
  char buf[32];
  return std::string(buf, hjson::numberText(d, buf));
}

std::string shortest(double d) {
  char buf[32];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, d).ptr);
}

TEST(NumberText, IsTheShortestFormOfEveryKindOfNumber) {
  std::vector<double> numbers = {0.0, -0.0, 1, -1, 0.1, 1.5, -2.5e-7, 1e21, 1e-300, 123456789.125};
  // Integers where digits and the exponent form meet, and about 2^53.
  for (double base : {1.0, 7.0, 12.0, 123.0, 1234567.0})
    for (double p = 1; p < 1e17; p *= 10) numbers.insert(numbers.end(), {base * p, -base * p});
  for (int64_t i = -4; i <= 4; i += 1) {
    double d = static_cast<double>((int64_t{1} << 53) + i);
    numbers.insert(numbers.end(), {d, -d});
  }
  for (int i = -100000; i <= 100000; ++i) numbers.push_back(i);
  std::mt19937_64 random(8);
  for (int i = 0; i < 100000; ++i) {
    numbers.push_back(std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 80) - 20));
    numbers.push_back(std::round(std::ldexp(static_cast<double>(random() >> 11), -static_cast<int>(random() % 53))));
  }
  // Decimals of a few places, as coordinates are typed, and where the exponent
  // form takes over.
  for (double d : {0.5, -0.25, 0.001, 0.0001, 0.00012, 0.0012, 1e-5, 2147483647.5, 2147483648.5,
                   1234.5678, 0.1 + 0.2, 1.0 / 3, 99.9999, 10.01})
    numbers.insert(numbers.end(), {d, -d});
  for (int i = 0; i < 200000; ++i) {
    static const double kScale[] = {10, 100, 1000, 10000, 100000};
    int64_t k = static_cast<int64_t>(random() % 4000000000ull) - 2000000000;
    numbers.push_back(static_cast<double>(k) / kScale[random() % 5]);
  }
  for (double d : numbers) ASSERT_EQ(quick(d), shortest(d)) << shortest(d);
}

TEST(NumberText, ANumberJsonCannotHoldIsNull) {
  for (double d : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                   std::numeric_limits<double>::quiet_NaN()})
    EXPECT_EQ(quick(d), "null");
}

// One character at a time, as the file's form says.
std::string escapedOneByOne(const std::string& s) {
  static const char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\b') {
      out += "\\b";
    } else if (c == '\f') {
      out += "\\f";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20) {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

TEST(QuotedText, EveryCharacterThatNeedsItIsEscapedWhereverItStands) {
  std::string special = "\"\\\x01\x1f\b\f\n\r\t";
  special.push_back('\0');
  std::vector<std::string> texts = {"", "plain", "é ∑ ü \x7f \xff"};
  for (size_t length : {1, 7, 8, 9, 16, 17, 33})
    for (size_t at = 0; at < length; ++at)
      for (char c : special) {
        std::string t(length, 'a');
        t[at] = c;
        texts.push_back(t);
        t.back() = '"';  // and a second one after it
        texts.push_back(t);
      }
  // Bytes just beside those that need an escape.
  texts.push_back(std::string("\x20\x21\x23\x5b\x5d\x80\xa2\xdc", 8) + "0123456789");
  for (const std::string& t : texts) {
    std::string out;
    hjson::quoteInto(&out, t.data(), t.size());
    ASSERT_EQ(out, escapedOneByOne(t)) << escapedOneByOne(t);
    // The entry text's own way, which copies a text with no escape whole.
    hostdb::TextBuffer buffer;
    hostdb::EntryText::quoted(t, &buffer);
    ASSERT_EQ(std::string(buffer.data(), buffer.size()), escapedOneByOne(t));
  }
}

}  // namespace
