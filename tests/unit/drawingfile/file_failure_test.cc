// A drawing file that is no file to read, or fails while it is read: refused with
// the reason, never with a parser's words about text it did not see.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "unit/acdb15/db_test_support.h"

namespace {

using FileFailure = dbtest::StrictTest;

std::string refusal(const std::string& path) {
  std::string error;
  AcDbDatabase* db = hostdb::readDrawingFile(path, &error);
  EXPECT_EQ(db, nullptr);
  delete db;
  return error;
}

TEST_F(FileFailure, AFolderOrAReadThatFailsIsRefusedForThatReason) {
  char folder[] = "/tmp/file_failure_XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  EXPECT_EQ(refusal(folder), std::string(folder) + ": cannot be read: is a folder");
  rmdir(folder);
  // Opened, then every read fails (the process's own memory at address 0).
  EXPECT_EQ(refusal("/proc/self/mem"), "/proc/self/mem: cannot be read: Input/output error");
}

TEST_F(FileFailure, APipeIsReadInTurn) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const std::string text =
      "{\"blocks\": [{\"name\": \"*Model_Space\", \"entities\": [{\"type\": \"line\"}]}]}";
  ASSERT_EQ(write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  close(ends[1]);
  std::string error;
  AcDbDatabase* read = hostdb::readDrawingFile("/proc/self/fd/" + std::to_string(ends[0]), &error);
  close(ends[0]);
  EXPECT_NE(read, nullptr) << error;
  delete read;
}

}  // namespace
