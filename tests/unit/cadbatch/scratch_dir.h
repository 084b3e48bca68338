// A folder of the test's own, removed with all it holds, and files written into it.
#pragma once
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

namespace cadbatch_test {

class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = ::testing::TempDir() + "/cadbatch_unit_XXXXXX";
    if (mkdtemp(pattern.data())) mPath = std::filesystem::path(pattern).lexically_normal().string();
    EXPECT_FALSE(mPath.empty());
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!mPath.empty()) std::filesystem::remove_all(mPath, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return mPath; }
  std::string operator/(const std::string& name) const { return mPath + "/" + name; }

  // Writes text at name (its folders made) and returns the file's path.
  std::string write(const std::string& name, const std::string& text) const {
    std::string file = *this / name;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    EXPECT_TRUE(out.good()) << file;
    return file;
  }

  // Puts text at name as a save does: written beside it and renamed over it, so that
  // a second link to the old file keeps the old bytes.
  std::string replace(const std::string& name, const std::string& text) const {
    std::string file = write(name + ".new", text);
    EXPECT_EQ(std::rename(file.c_str(), (*this / name).c_str()), 0) << file;
    return *this / name;
  }

 private:
  std::string mPath;
};

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Sets a file's modification time to whole seconds since the epoch.
inline void setModified(const std::string& path, double seconds) {
  struct timespec times[2];
  times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(seconds);
  times[0].tv_nsec = times[1].tv_nsec =
      static_cast<long>((seconds - static_cast<double>(static_cast<time_t>(seconds))) * 1e9);
  EXPECT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

}  // namespace cadbatch_test
