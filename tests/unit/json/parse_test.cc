// Whole small texts (the batch runner's reports) read into values: nesting up to
// the limit, and a refusal that says where.
#include <gtest/gtest.h>

#include <string>

#include "json/json.h"

namespace {

TEST(JsonParse, NestingIsReadUpToTheLimitAndRefusedBeyond) {
  // The top value and 1000 levels inside it are read, one more is refused.
  for (int levels : {1000, 1001}) {
    std::string text = std::string(levels + 1, '[') + std::string(levels + 1, ']');
    hjson::Value value;
    std::string error;
    bool read = hjson::parse(text, &value, &error);
    EXPECT_EQ(read, levels == 1000) << levels;
    if (!read) EXPECT_EQ(error, "nesting deeper than 1000 levels");
  }
}

TEST(JsonParse, ARefusalNamesItsLineAndColumn) {
  hjson::Value value = hjson::Value::number(7);
  std::string error;
  EXPECT_FALSE(hjson::parse("{\"a\": 1,\n  \"b\" 2}", &value, &error));
  EXPECT_EQ(error.rfind("line 2, column 7: ", 0), 0u) << error;
  EXPECT_TRUE(value.isNumber());  // left as it was
  ASSERT_TRUE(hjson::parse("{\"a\": [1, \"x\", null]}", &value, &error)) << error;
  EXPECT_EQ(hjson::writeCompact(value), "{\"a\":[1,\"x\",null]}");
}

}  // namespace
