#include "cadbatch/in_place.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "acrx15/fault.h"

namespace cadbatch {
namespace {

// The failure a keepBackup fault (a test hook) gives for the input at path; 0: none.
int backupFault(const std::string& path) {
  if (!HOST_FAULT_ARMED("keepBackup")) return 0;
  std::string name = std::filesystem::path(path).filename().string();
  const hostfault::Fault* f = hostfault::fire("keepBackup", {name, path});
  if (!f) return 0;
  return f->status > 0 && f->status != EEXIST ? static_cast<int>(f->status) : EIO;
}

// The highest N of the names prefix.N in folder; 0 when there is none.
unsigned long highestNumber(const std::string& folder, const std::string& prefix) {
  unsigned long highest = 0;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return 0;
  while (struct dirent* e = readdir(dir)) {
    const char* name = e->d_name;
    if (std::strncmp(name, prefix.c_str(), prefix.size()) != 0) continue;
    const char* digits = name + prefix.size();
    if (!*digits || *digits == '0' || std::strspn(digits, "0123456789") != std::strlen(digits))
      continue;
    unsigned long n = std::strtoul(digits, nullptr, 10);
    if (n > highest) highest = n;
  }
  closedir(dir);
  return highest;
}

// Copies from into a file made at to, which must not exist; false with errno set.
bool copyToNew(const std::string& from, const std::string& to) {
  int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st;
  if (fstat(in, &st) != 0) {
    int saved = errno;
    close(in);
    errno = saved;
    return false;
  }
  int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777);
  if (out < 0) {
    int saved = errno;
    close(in);
    errno = saved;
    return false;
  }
  bool ok = true;
  char buffer[1 << 16];
  for (;;) {
    ssize_t n = read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    for (ssize_t done = 0; ok && done < n;) {
      ssize_t w = write(out, buffer + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      ok = w > 0;
      if (ok) done += w;
    }
    if (!ok) break;
  }
  if (ok) ok = fsync(out) == 0;
  int saved = errno;
  if (close(out) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  close(in);
  // The name was free and is this call's own: a part of a copy is not left under it.
  if (!ok) unlink(to.c_str());
  errno = saved;
  return ok;
}

// Makes name hold the bytes of file, only where no name is: EEXIST when taken. A
// second link; where the file system has none, a copy made under a temporary of this
// process and renamed to name only if name is free (a copy made at name itself where
// such a rename is not there either).
bool placeBackup(const std::string& file, const std::string& name) {
  if (link(file.c_str(), name.c_str()) == 0) return true;
  if (errno == EEXIST) return false;
  std::string temporary = name + ".tmp" + std::to_string(static_cast<long>(getpid()));
  unlink(temporary.c_str());
  if (!copyToNew(file, temporary)) return false;
  if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0)
    return true;
  int saved = errno;
  unlink(temporary.c_str());
  if (saved == EINVAL || saved == ENOSYS) return copyToNew(file, name);
  errno = saved;
  return false;
}

}  // namespace

bool sameBytes(const std::string& a, const std::string& b) {
  std::error_code ec, ec2;
  if (std::filesystem::file_size(a, ec) != std::filesystem::file_size(b, ec2) || ec || ec2)
    return false;
  std::ifstream first(a, std::ios::binary), second(b, std::ios::binary);
  if (!first || !second) return false;
  char x[1 << 16], y[1 << 16];
  for (;;) {
    first.read(x, sizeof x);
    second.read(y, sizeof y);
    std::streamsize n = first.gcount();
    if (n != second.gcount() || std::memcmp(x, y, static_cast<size_t>(n)) != 0) return false;
    if (n < static_cast<std::streamsize>(sizeof x)) return first.eof() && second.eof();
  }
}

bool keepBackup(const std::string& path, const std::string& suffix, std::string* kept,
                std::string* error) {
  std::error_code ec;
  std::string file = std::filesystem::canonical(path, ec).string();
  if (ec) {
    *error = "cannot keep a backup of " + path + ": " + ec.message();
    return false;
  }
  std::string folder = std::filesystem::path(file).parent_path().string();
  std::string base = file + suffix;
  std::string prefix = std::filesystem::path(base).filename().string() + ".";
  unsigned long highest = highestNumber(folder, prefix);
  std::string newest = highest ? base + "." + std::to_string(highest) : base;
  if (access(newest.c_str(), F_OK) == 0 && sameBytes(newest, file)) {
    *kept = newest;
    return true;
  }
  // The plain name first, else one above the highest number; another process may take
  // a name between the look and the link, and then the next is tried.
  for (unsigned long n = highest ? highest + 1 : 0;; ++n) {
    std::string name = n == 0 ? base : base + "." + std::to_string(n);
    int failure = backupFault(path);
    if (!failure && placeBackup(file, name)) {
      *kept = name;
      return true;
    }
    if (!failure) failure = errno;
    if (failure != EEXIST) {
      *error = "cannot keep a backup of " + path + ": " + name + ": " + std::strerror(failure);
      return false;
    }
  }
}

bool modifiedAt(const std::string& path, double* seconds) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return false;
  *seconds =
      static_cast<double>(st.st_mtim.tv_sec) + static_cast<double>(st.st_mtim.tv_nsec) * 1e-9;
  return true;
}

bool stillDone(const ReportRow& previous, const std::string& input, const std::string& result,
               bool inPlace) {
  // A row of a run of another kind (a census, a run not in place) names another result.
  if (previous.outcome != Outcome::kDone || previous.result != result) return false;
  double inputChanged = 0, resultMade = 0;
  if (!modifiedAt(input, &inputChanged)) return false;
  // Input and result are one file here, so its time is compared with the row's instead: finished
  // at 101, a file changed at 100 is skipped, one changed at 105 runs again.
  if (inPlace) return previous.finished >= inputChanged;
  // Equal times do not count as done, since the order of the two changes is then unknown.
  return modifiedAt(result, &resultMade) && resultMade > inputChanged;
}

}  // namespace cadbatch
