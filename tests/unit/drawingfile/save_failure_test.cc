// A save whose text does not all reach the disk fails with the system's reason,
// leaves the file it was to replace as it was, and no temporary beside it; a
// save that succeeds has its data synced before the rename puts it in place.
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fileio/file_replacement.h"
#include "unit/acdb15/db_test_support.h"

namespace {

namespace fs = std::filesystem;

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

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
      gWatch.atPlainSync.push_back(contents(gWatch.path));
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

class SaveFailure : public dbtest::StrictTest {
 protected:
  void SetUp() override {
    dbtest::StrictTest::SetUp();
    char dir[] = "/tmp/drawingfile_save_failureXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    folder = dir;
    path = folder + "/d.json";
  }
  void TearDown() override {
    gWatch = SyncWatch();
    fs::remove_all(folder);
    dbtest::StrictTest::TearDown();
  }
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string folder, path;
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
    std::ofstream(path) << "old";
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

TEST_F(SaveFailure, TheDataAreSyncedBeforeTheRenameAndTheFolderAfter) {
  ASSERT_NE(load(drawingOfLines(3)), nullptr);
  std::ofstream(path) << "old";
  gWatch.path = path;
  gWatch.on = true;
  std::string error;
  ASSERT_TRUE(hostdb::writeDrawingFile(db, path, &error)) << error;
  gWatch.on = false;
  // One sync of the temporary, while the file was still the old one.
  EXPECT_EQ(gWatch.atPlainSync, std::vector<std::string>{"old"});
  EXPECT_EQ(gWatch.folderSyncs, 1);
  EXPECT_EQ(contents(path), save());
}

TEST_F(SaveFailure, ASyncThatFailsLeavesTheFileAsItWas) {
  ASSERT_NE(load(drawingOfLines(3)), nullptr);
  std::ofstream(path) << "old";
  gWatch.path = path;
  gWatch.failPlainWith = EIO;
  gWatch.on = true;
  std::string error;
  EXPECT_FALSE(hostdb::writeDrawingFile(db, path, &error));
  gWatch.on = false;
  EXPECT_EQ(error, path + ": cannot be written: " + std::strerror(EIO));
  EXPECT_EQ(contents(path), "old");
  EXPECT_EQ(files(), std::vector<std::string>{"d.json"});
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
