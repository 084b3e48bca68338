// Saving: the file is replaced whole, through a symlink, keeping its mode, with
// no temporary left; a field the file cannot hold stops the save.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "acdb15/object_state.h"
#include "acrx15/fault.h"
#include "dbents.h"
#include "dbsymtb.h"
#include "fileio/file_replacement.h"
#include "unit/acdb15/db_test_support.h"
#include "unit/drawingfile/save_folder.h"

namespace {

namespace fs = std::filesystem;

using SaveTest = savetest::SaveFolderTest;

const char* const kDrawing = R"({"layers": [{"name": "WALLS"}],
  "blocks": [{"name": "*Model_Space", "entities": [{"type": "line", "handle": "2A", "layer": "WALLS"}]}]})";

TEST_F(SaveTest, AnExistingFileKeepsItsMode) {
  ASSERT_NE(load(kDrawing), nullptr);
  std::string path = folder + "/d.json", error;
  write(path, "old");
  ASSERT_EQ(chmod(path.c_str(), 0600), 0);
  ASSERT_TRUE(hostdb::writeDrawingFile(db, path, &error)) << error;
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(contents(path), save());
  EXPECT_EQ(files(), std::vector<std::string>{"d.json"});
}

TEST_F(SaveTest, ASymlinkIsWrittenThroughToItsTarget) {
  ASSERT_NE(load(kDrawing), nullptr);
  fs::create_directory(folder + "/real");
  std::string target = folder + "/real/d.json", link = folder + "/link.json", error;
  write(target, "old");
  fs::create_symlink("real/d.json", link);
  ASSERT_TRUE(hostdb::writeDrawingFile(db, link, &error)) << error;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(contents(target), save());
  // A link to a file yet to be made makes that file.
  fs::create_symlink("real/new.json", folder + "/dangling.json");
  ASSERT_TRUE(hostdb::writeDrawingFile(db, folder + "/dangling.json", &error)) << error;
  EXPECT_TRUE(fs::is_symlink(folder + "/dangling.json"));
  EXPECT_EQ(contents(folder + "/real/new.json"), save());
  // Links that go round are refused, and nothing is written.
  fs::create_symlink("b.json", folder + "/a.json");
  fs::create_symlink("a.json", folder + "/b.json");
  EXPECT_FALSE(hostdb::writeDrawingFile(db, folder + "/a.json", &error));
  EXPECT_NE(error.find("cannot be written"), std::string::npos) << error;
}

// The rename has put the new file in place before the folder is synced: a failing
// sync is a success with a warning, never "cannot be written".
TEST_F(SaveTest, AFolderThatCannotBeSyncedIsASaveWithAWarning) {
  ASSERT_NE(load(kDrawing), nullptr);
  std::string path = folder + "/d.json", error, warning = "left from before";
  write(path, "old");
  ASSERT_TRUE(hostdb::writeDrawingFile(db, path, &error, &warning)) << error;
  EXPECT_EQ(warning, "");
  ASSERT_TRUE(hostfault::add("syncFolder:d.json=5", &error)) << error;
  write(path, "old");
  ASSERT_TRUE(hostdb::writeDrawingFile(db, path, &error, &warning)) << error;
  EXPECT_EQ(warning, path + ": written, but its folder could not be synced (" +
                         std::strerror(EIO) + "): the replacement may not survive a power loss");
  EXPECT_EQ(contents(path), save());
  EXPECT_EQ(files(), std::vector<std::string>{"d.json"});
  // The same for any file replaced whole, and a fault aimed at another file's name
  // leaves this one alone.
  fileio::FileReplacement other;
  ASSERT_TRUE(other.begin(folder + "/e.txt", &error)) << error;
  ASSERT_TRUE(other.write("new", 3, &error)) << error;
  ASSERT_TRUE(other.commit(&error, &warning)) << error;
  EXPECT_EQ(warning, "");
  EXPECT_EQ(contents(folder + "/e.txt"), "new");
}

TEST_F(SaveTest, TemporariesOfEndedRunsAreRemovedOthersKept) {
  ASSERT_NE(load(kDrawing), nullptr);
  std::string path = folder + "/d.json", error;
  // A process that has ended: a child that exits at once.
  pid_t child = fork();
  if (child == 0) _exit(0);
  ASSERT_GT(child, 0);
  int status;
  waitpid(child, &status, 0);
  std::string stale = fileio::temporaryName(path, child);
  std::string live = fileio::temporaryName(path, getppid());  // a running process
  write(stale, "half a drawing");
  write(live, "another run's save");
  write(folder + "/d.json.tmp12x", "not of our naming");
  write(stale + "x", "not of our naming, of an ended run's number");
  write(folder + "/e.json.tmp1", "another file's");
  ASSERT_TRUE(hostdb::writeDrawingFile(db, path, &error)) << error;
  std::vector<std::string> expected = {"d.json", fs::path(live).filename().string(), "d.json.tmp12x",
                                       fs::path(stale + "x").filename().string(), "e.json.tmp1"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(files(), expected);
}

TEST_F(SaveTest, AnIdOfTheWrongKindStopsTheSaveAndLeavesTheFile) {
  ASSERT_NE(load(kDrawing), nullptr);
  std::string path = folder + "/d.json", error;
  write(path, "old");
  AcDbEntity* line = nullptr;
  ASSERT_EQ(acdbOpenObject(line, idOf("2A"), AcDb::kForRead), Acad::eOk);
  line->close();
  // The id of a linetype record where the layer must be (the setter's own refusal
  // is the strict host's; the file must not name another table's record).
  AcDbObjectId linetype = db->linetypeTableId();
  AcDbLinetypeTable* table = nullptr;
  ASSERT_EQ(acdbOpenObject(table, linetype, AcDb::kForRead), Acad::eOk);
  AcDbObjectId continuous;
  ASSERT_EQ(table->getAt("Continuous", continuous), Acad::eOk);
  table->close();
  struct Row {
    const char* what;
    AcDbObjectId id;
    const char* error;
  };
  const Row rows[] = {
      {"a record of another table", continuous, "is handle"},
      {"no record", db->namedObjectsDictionaryId(), "is handle"},
  };
  AcDbObjectId walls = AcDbObjectState::layer(line);
  for (const Row& row : rows) {
    AcDbObjectState::layer(line) = row.id;
    EXPECT_FALSE(hostdb::writeDrawingFile(db, path, &error)) << row.what;
    EXPECT_EQ(error.find(path + ": handle 2A: \"layer\" is handle "), 0u) << error;
    EXPECT_NE(error.find(", which is no layer"), std::string::npos) << error;
    EXPECT_EQ(contents(path), "old") << row.what;
    EXPECT_EQ(files(), std::vector<std::string>{"d.json"}) << row.what;
    std::string text;
    EXPECT_FALSE(hostdb::writeDrawingText(db, &text, &error)) << row.what;
  }
  AcDbObjectState::layer(line) = walls;
  EXPECT_TRUE(hostdb::writeDrawingFile(db, path, &error)) << error;
}

}  // namespace
