// Every drawing of the tests and the examples that the reader accepts saves, reads
// back and saves again to the same text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "unit/acdb15/db_test_support.h"

namespace {

using RoundTrip = dbtest::StrictTest;

std::vector<std::string> testDrawings() {
  std::vector<std::string> found;
  namespace fs = std::filesystem;
  for (const char* folder : {"tests", "examples"}) {
    fs::path root = fs::path(HOST_SOURCE_DIR) / folder;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
      if (!e.is_regular_file() || e.path().extension() != ".json") continue;
      std::string name = e.path().filename().string();
      // The saved drawings that cases expect are compared elsewhere; the rest are inputs.
      if (name.rfind("expected", 0) == 0 || e.path().string().find("/kit/") != std::string::npos) continue;
      found.push_back(e.path().string());
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

TEST_F(RoundTrip, EveryAcceptedDrawingSavesReadsAndSavesTheSame) {
  hostdb::ReadOptions quiet;
  quiet.warn = nullptr;
  int accepted = 0;
  for (const std::string& path : testDrawings()) {
    std::string error;
    AcDbDatabase* first = hostdb::readDrawingFile(path, quiet, &error);
    if (!first) continue;  // refused drawings are the refusal tests' business
    ++accepted;
    std::string once, twice;
    ASSERT_TRUE(hostdb::writeDrawingText(first, &once, &error)) << path << ": " << error;
    delete first;
    AcDbDatabase* again = hostdb::readDrawingText(once, path + " (saved)", quiet, &error);
    ASSERT_NE(again, nullptr) << path << ": " << error;
    ASSERT_TRUE(hostdb::writeDrawingText(again, &twice, &error)) << path << ": " << error;
    delete again;
    EXPECT_EQ(twice, once) << path;
  }
  EXPECT_GT(accepted, 100);
}

}  // namespace
