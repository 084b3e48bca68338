// A module's fields read from the drawing file: each integer within its size, the
// bounds themselves read, one past them refused with the field named.
#include <gtest/gtest.h>

#include <string>

#include "acdb15/drawing_filer.h"
#include "db_test_support.h"
#include "json/node.h"

namespace {

using DrawingFilerRead = dbtest::StrictTest;

// The entry {"fields": [value]} as the reader holds it.
struct OneField {
  explicit OneField(double value) {
    hjson::Value entry = hjson::Value::object();
    hjson::Value fields = hjson::Value::array();
    fields.append(hjson::Value::number(value));
    entry.set("fields", std::move(fields));
    hjson::NodeTree::fromValue(entry, &tree);
  }
  hjson::NodeTree tree;
};

TEST_F(DrawingFilerRead, IntegersAreReadToTheirBoundsAndRefusedPastThem) {
  ASSERT_NE(load("{}"), nullptr);
  struct Row {
    bool wide;  // readInt32, else readInt16
    double value;
    const char* error;  // null: read as the value
  };
  const Row rows[] = {
      {false, -32768, nullptr},
      {false, 32767, nullptr},
      {false, -32769, "field 1 must be a 16-bit integer"},
      {false, 32768, "field 1 must be a 16-bit integer"},
      {false, 1.5, "field 1 must be a 16-bit integer"},
      {true, -2147483648.0, nullptr},
      {true, 2147483647.0, nullptr},
      {true, -2147483649.0, "field 1 must be a 32-bit integer"},
      {true, 2147483648.0, "field 1 must be a 32-bit integer"},
  };
  for (const Row& row : rows) {
    OneField entry(row.value);
    hostdb::DrawingFiler filer(db, &entry.tree.root(), nullptr);
    double read;
    if (row.wide) {
      Adesk::Int32 v = 0;
      filer.readInt32(&v);
      read = v;
    } else {
      Adesk::Int16 v = 0;
      filer.readInt16(&v);
      read = v;
    }
    if (!row.error) {
      EXPECT_EQ(filer.error(), "") << row.value;
      EXPECT_EQ(read, row.value);
    } else {
      EXPECT_EQ(filer.error(), row.error) << row.value;
      EXPECT_NE(filer.filerStatus(), Acad::eOk) << row.value;
    }
  }
}

}  // namespace
