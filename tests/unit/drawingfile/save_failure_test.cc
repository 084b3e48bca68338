// A save whose text does not all reach the disk fails with the system's reason,
// leaves the file it was to replace as it was, and no temporary beside it; a
// save that succeeds has its data synced before the rename puts it in place.
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fileio/file_replacement.h"
#include "unit/acdb15/db_test_support.h"
#include "unit/drawingfile/save_folder.h"

namespace {

namespace fs = std::filesystem;


// What fsync sees while a test watches it: at each sync of a plain file, the
// text of the watched path then; a sync of a plain file may be made to fail.
struct SyncWatch {
  bool on = false;
  std::string path;
  int failPlainWith = 0;  // an errno, or 0
  std::vector<std::string> atPlainSync;
  int folderSyncs = 0;
};
SyncWatch gWatch;

}  // namespace

// The process's fsync, passed through to the system's; seen only while watched.
extern "C" int fsync(int fd) {
  using Sync = int (*)(int);
  static Sync real = reinterpret_cast<Sync>(dlsym(RTLD_NEXT, "fsync"));
  if (gWatch.on) {
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
      gWatch.atPlainSync.push_back(savetest::SaveFolderTest::contents(gWatch.path));
      if (gWatch.failPlainWith) {
        errno = gWatch.failPlainWith;
        return -1;
      }
    } else {
      ++gWatch.folderSyncs;
    }
  }
  return real(fd);
}

namespace {

class SaveFailure : public savetest::SaveFolderTest {
 protected:
  void SetUp() override {
    savetest::SaveFolderTest::SetUp();
    path = folder + "/d.json";
  }
  void TearDown() override {
    gWatch = SyncWatch();
    savetest::SaveFolderTest::TearDown();
  }
  std::string path;
};

// A drawing of n lines, each on a line of its own in the saved text.
std::string drawingOfLines(int n) {
  std::string text = R"({"blocks": [{"name": "*Model_Space", "entities": [)";
  for (int i = 0; i < n; ++i)
    text += std::string(i ? ", " : "") + R"({"type": "line", "start": [0, 0, 0], "end": [)" +
            std::to_string(i + 1) + ", 2, 3]}";
  return text + "]}]}";
}

// The writes of the process beyond limit bytes fail (EFBIG), for the scope's time.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit) {
    mHandler = signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &mBefore);
    struct rlimit r = mBefore;
    r.rlim_cur = limit;
    mSet = setrlimit(RLIMIT_FSIZE, &r) == 0;
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &mBefore);
    signal(SIGXFSZ, mHandler);
  }
  bool set() const { return mSet; }

 private:
  struct rlimit mBefore;
  sighandler_t mHandler;
  bool mSet = false;
};

TEST_F(SaveFailure, WritesThatFailLeaveTheFileAndNoTemporary) {
  struct Row {
    const char* what;
    int lines;
    rlim_t limit;
  };
  const Row rows[] = {
      // A small drawing goes to the file in one piece, at the end.
      {"the last piece", 3, 100},
      // A large one in pieces as it is written: the first fails, the rest are dropped.
      {"a piece on the way", 4000, 100},
      {"a later piece on the way", 4000, 300 << 10},
  };
  for (const Row& row : rows) {
    ASSERT_NE(load(drawingOfLines(row.lines)), nullptr) << row.what;
    write(path, "old");
    std::string error;
    {
      FileSizeLimit limit(row.limit);
      ASSERT_TRUE(limit.set()) << row.what;
      EXPECT_FALSE(hostdb::writeDrawingFile(db, path, &error)) << row.what;
    }
    EXPECT_EQ(error, path + ": cannot be written: " + std::strerror(EFBIG)) << row.what;
    EXPECT_EQ(contents(path), "old") << row.what;
    EXPECT_EQ(files(), std::vector<std::string>{"d.json"}) << row.what;
  }
  // Without the limit, the same save is whole.
  ASSERT_TRUE(hostdb::writeDrawingFile(db, path, nullptr));
  EXPECT_EQ(contents(path), save());
}

// The temporary is synced once, while the file is still the old one, and the
// folder after the rename; a sync of the data that fails stops the save there.
TEST_F(SaveFailure, TheDataAreSyncedBeforeTheRename) {
  struct Row {
    const char* what;
    int syncFailure;  // errno of the data's sync, or 0
  };
  const Row rows[] = {{"a sync that succeeds", 0}, {"a sync that fails", EIO}};
  for (const Row& row : rows) {
    ASSERT_NE(load(drawingOfLines(3)), nullptr) << row.what;
    write(path, "old");
    gWatch = SyncWatch();
    gWatch.path = path;
    gWatch.failPlainWith = row.syncFailure;
    gWatch.on = true;
    std::string error;
    bool saved = hostdb::writeDrawingFile(db, path, &error);
    gWatch.on = false;
    EXPECT_EQ(gWatch.atPlainSync, std::vector<std::string>{"old"}) << row.what;
    EXPECT_EQ(files(), std::vector<std::string>{"d.json"}) << row.what;
    if (!row.syncFailure) {
      EXPECT_TRUE(saved) << error;
      EXPECT_EQ(gWatch.folderSyncs, 1);
      EXPECT_EQ(contents(path), save());
    } else {
      EXPECT_FALSE(saved);
      EXPECT_EQ(error, path + ": cannot be written: " + std::strerror(row.syncFailure));
      EXPECT_EQ(contents(path), "old");
    }
  }
}

TEST_F(SaveFailure, ATargetThatCannotBeReplacedIsLeftAndNoTemporary) {
  // Turned into a folder between the start of the save and its end: the rename fails.
  fileio::FileReplacement file;
  std::string error;
  ASSERT_TRUE(file.begin(path, &error)) << error;
  ASSERT_TRUE(file.write("new", 3, &error)) << error;
  ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
  EXPECT_FALSE(file.commit(&error));
  EXPECT_EQ(error, std::string("cannot be written: ") + std::strerror(EISDIR));
  EXPECT_TRUE(fs::is_directory(path));
  EXPECT_EQ(files(), std::vector<std::string>{"d.json"});
  ASSERT_EQ(rmdir(path.c_str()), 0);
  // A pipe (as a device) is no plain file to replace: refused before anything is written.
  ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
  ASSERT_NE(load(drawingOfLines(1)), nullptr);
  EXPECT_FALSE(hostdb::writeDrawingFile(db, path, &error));
  EXPECT_EQ(error, path + ": cannot be written: not a plain file");
  EXPECT_TRUE(fs::is_fifo(path));
  EXPECT_EQ(files(), std::vector<std::string>{"d.json"});
}

}  // namespace
