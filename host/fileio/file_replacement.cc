#include "fileio/file_replacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "acrx15/fault.h"

namespace fileio {
namespace {

std::string folderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Where path leads through its symlinks (a link to a file yet to be made leads
// to that file); false when the links go round or too deep.
bool followLinks(const std::string& path, std::string* target) {
  std::string at = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      *target = at;
      return true;
    }
    std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    ssize_t n = readlink(at.c_str(), &link[0], link.size());
    if (n < 0) return false;
    link.resize(static_cast<size_t>(n));
    at = !link.empty() && link[0] == '/' ? link : folderOf(at) + "/" + link;
  }
  errno = ELOOP;
  return false;
}

// Temporaries of target whose run has ended (its process is gone).
void removeStale(const std::string& target) {
  std::string folder = folderOf(target), prefix = baseOf(target) + ".tmp";
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  while (struct dirent* e = readdir(dir)) {
    const char* name = e->d_name;
    if (std::strncmp(name, prefix.c_str(), prefix.size()) != 0) continue;
    const char* digits = name + prefix.size();
    if (!*digits || std::strspn(digits, "0123456789") != std::strlen(digits)) continue;
    long pid = std::strtol(digits, nullptr, 10);
    if (pid <= 0 || pid == static_cast<long>(getpid())) continue;
    if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    unlink((folder + "/" + name).c_str());
  }
  closedir(dir);
}

// 0, or the errno of the failure. target's name (and the path itself) is what a
// syncFolder fault may aim at.
int syncFolder(const std::string& folder, const std::string& target) {
  if (HOST_FAULT_ARMED("syncFolder"))
    if (const hostfault::Fault* f = hostfault::fire("syncFolder", {baseOf(target), target}))
      return f->status > 0 ? static_cast<int>(f->status) : EIO;
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int failure = fsync(fd) == 0 || errno == EINVAL ? 0 : errno;  // some file systems cannot sync a folder
  close(fd);
  return failure;
}

}  // namespace

std::string temporaryName(const std::string& target, long pid) {
  return target + ".tmp" + std::to_string(pid);
}

FileReplacement::~FileReplacement() {
  if (mFd >= 0) close(mFd);
  if (!mTemporary.empty()) unlink(mTemporary.c_str());
}

bool FileReplacement::fail(const std::string& what, std::string* error) {
  if (error) *error = "cannot be written: " + what;
  if (mFd >= 0) close(mFd);
  mFd = -1;
  if (!mTemporary.empty()) unlink(mTemporary.c_str());
  mTemporary.clear();
  return false;
}

bool FileReplacement::begin(const std::string& path, std::string* error) {
  if (!followLinks(path, &mTarget)) return fail(std::strerror(errno), error);
  struct stat st;
  bool exists = stat(mTarget.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) return fail("is a folder", error);
  if (exists && !S_ISREG(st.st_mode)) return fail("not a plain file", error);
  removeStale(mTarget);
  mTemporary = temporaryName(mTarget, static_cast<long>(getpid()));
  mFd = open(mTemporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (mFd < 0) {
    int saved = errno;
    mTemporary.clear();
    return fail(std::strerror(saved), error);
  }
  // The saved file keeps the mode of the one it replaces.
  if (exists && fchmod(mFd, st.st_mode & 07777) != 0) return fail(std::strerror(errno), error);
  return true;
}

bool FileReplacement::write(const char* data, size_t size, std::string* error) {
  while (size > 0) {
    ssize_t n = ::write(mFd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(std::strerror(errno), error);
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool FileReplacement::commit(std::string* error, std::string* warning) {
  if (warning) warning->clear();
  if (fsync(mFd) != 0) return fail(std::strerror(errno), error);
  int fd = mFd;
  mFd = -1;
  if (close(fd) != 0) return fail(std::strerror(errno), error);
  if (rename(mTemporary.c_str(), mTarget.c_str()) != 0) return fail(std::strerror(errno), error);
  mTemporary.clear();
  // The new file is in place: a folder that cannot be synced only leaves the
  // rename at risk of a power loss.
  int failure = syncFolder(folderOf(mTarget), mTarget);
  if (failure && warning)
    *warning = "written, but its folder could not be synced (" +
               std::string(std::strerror(failure)) +
               "): the replacement may not survive a power loss";
  return true;
}

}  // namespace fileio
