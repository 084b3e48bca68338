// Shared set-up of the save tests: a strict host and a fresh folder to save in,
// removed with all it holds at the end, and helpers to look at its files.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "unit/acdb15/db_test_support.h"

namespace savetest {

class SaveFolderTest : public dbtest::StrictTest {
 public:
  // The bytes of a file; empty when it cannot be read.
  static std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

 protected:
  void SetUp() override {
    dbtest::StrictTest::SetUp();
    char dir[] = "/tmp/drawingfile_saveXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    folder = dir;
  }
  void TearDown() override {
    std::filesystem::remove_all(folder);
    dbtest::StrictTest::TearDown();
  }
  // The names in the folder, sorted.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static void write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  std::string folder;
};

}  // namespace savetest
