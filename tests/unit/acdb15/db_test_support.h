// Shared set-up of the drawing database tests: a strict host that collects its
// violations quietly, and helpers to read drawings from text.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawingfile/drawing_file.h"
#include "acrx15/fault.h"
#include "acrx15/strict.h"
#include "dbapserv.h"
#include "dbdatabase.h"

namespace dbtest {

// Each test starts with no violation and no fault, and must end with no violation
// it did not take itself.
class StrictTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hoststrict::setQuiet(true);
    hoststrict::resetViolations();
    hostfault::clear();
  }
  void TearDown() override {
    hostfault::clear();
    hoststrict::commandEnded("test end");
    EXPECT_EQ(taken(), std::vector<std::string>{}) << "violations left by the test";
    if (db && s_pServices->workingDatabase() == db) s_pServices->setWorkingDatabase(nullptr);
    delete db;
    db = nullptr;
    hoststrict::setQuiet(false);
  }
  // Reads a drawing from text and makes it the working database.
  AcDbDatabase* load(const std::string& text) {
    std::string error;
    delete db;
    db = hostdb::readDrawingText(text, "test.json", &error);
    EXPECT_NE(db, nullptr) << error;
    if (db) s_pServices->setWorkingDatabase(db);
    return db;
  }
  std::string save() {
    std::string text, error;
    EXPECT_TRUE(hostdb::writeDrawingText(db, &text, &error)) << error;
    return text;
  }
  static std::vector<std::string> taken() { return hoststrict::takeViolations(); }
  AcDbObjectId idOf(const char* handle) {
    AcDbObjectId id;
    db->getAcDbObjectId(id, false, AcDbHandle(std::stoull(handle, nullptr, 16)));
    return id;
  }

  AcDbDatabase* db = nullptr;
};

}  // namespace dbtest
