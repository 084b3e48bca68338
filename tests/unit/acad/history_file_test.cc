// Where a terminal session keeps its history, and the folder made for it. What a
// session does with an environment that names no safe place (no home folder, a
// relative state folder) writes outside any test's folder, so it is shown here.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "acad/history_file.h"

namespace {

namespace fs = std::filesystem;

// Sets the three variables for one test and puts back what was there.
class HistoryEnvironment : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kNames) {
      const char* value = getenv(name);
      mSaved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  void TearDown() override {
    for (size_t i = 0; i < mSaved.size(); ++i) set(kNames[i], mSaved[i] ? mSaved[i]->c_str() : nullptr);
  }
  static void set(const char* name, const char* value) {
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  static constexpr const char* kNames[] = {"CADHOST_HISTORY", "XDG_STATE_HOME", "HOME"};

 private:
  std::vector<std::optional<std::string>> mSaved;
};

TEST_F(HistoryEnvironment, PathFollowsTheVariables) {
  struct Case {
    const char* history;  // null: not set
    const char* state;
    const char* home;
    const char* path;  // empty: none kept
  } cases[] = {
      {"/h/kept", "/s", "/home/u", "/h/kept"},
      {"", "/s", "/home/u", ""},  // set empty: none kept
      {nullptr, "/s", "/home/u", "/s/cadhost/history"},
      // A relative state folder is ignored, as the base directory rules say.
      {nullptr, "rel/state", "/home/u", "/home/u/.local/state/cadhost/history"},
      {nullptr, "", "/home/u", "/home/u/.local/state/cadhost/history"},
      {nullptr, nullptr, "/home/u", "/home/u/.local/state/cadhost/history"},
      // No home folder known: none kept, never a folder of the root.
      {nullptr, nullptr, "", ""},
      {nullptr, nullptr, nullptr, ""},
      {nullptr, "rel", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.history ? c.history : "(unset)") + " " +
                 (c.state ? c.state : "(unset)") + " " + (c.home ? c.home : "(unset)"));
    set("CADHOST_HISTORY", c.history);
    set("XDG_STATE_HOME", c.state);
    set("HOME", c.home);
    EXPECT_EQ(hostacad::historyFilePath(), c.path);
  }
}

TEST(HistoryFolder, MadeForTheUserAloneOrRefusedWithTheReason) {
  const fs::path base = fs::temp_directory_path() / ("cadhost_history_" + std::to_string(getpid()));
  fs::remove_all(base);
  ASSERT_TRUE(fs::create_directories(base));
  std::string reason;
  // The folders up to the file's are made, the last one private to the user.
  ASSERT_TRUE(hostacad::makeHistoryFolder((base / "state/cadhost/history").string(), &reason))
      << reason;
  struct stat st;
  ASSERT_EQ(stat((base / "state/cadhost").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // A file where a folder must be: refused, with the system's reason.
  std::FILE* file = std::fopen((base / "plain").c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  reason.clear();
  EXPECT_FALSE(hostacad::makeHistoryFolder((base / "plain/cadhost/history").string(), &reason));
  EXPECT_EQ(reason, std::generic_category().message(ENOTDIR));
  // A file in the current folder needs none.
  EXPECT_TRUE(hostacad::makeHistoryFolder("history", &reason));
  fs::remove_all(base);
}

}  // namespace
