// A handle as text: upper-case hexadecimal without leading zeros, cut to the
// buffer it is written into.
#include <gtest/gtest.h>

#include <string>

#include "dbid.h"

namespace {

TEST(HandleText, UpperCaseHexadecimalCutToTheBuffer) {
  struct Row {
    unsigned long long value;
    size_t size;
    const char* text;
  } rows[] = {
      {0, 17, "0"},
      {0x7F0, 17, "7F0"},
      {0xABCDEF, 17, "ABCDEF"},
      {0xFFFFFFFFFFFFFFFFull, 17, "FFFFFFFFFFFFFFFF"},
      {0xFFFFFFFFFFFFFFFFull, 5, "FFFF"},
      {0x1234, 1, ""},
  };
  for (const Row& row : rows) {
    char buffer[32];
    std::fill(buffer, buffer + sizeof buffer, 'x');
    AcDbHandle(row.value).getIntoAsciiBuffer(buffer, row.size);
    EXPECT_EQ(std::string(buffer), row.text) << row.value << " in " << row.size;
  }
}

}  // namespace
