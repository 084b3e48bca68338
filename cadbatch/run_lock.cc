/*
 * Holds an exclusive flock on a file beside the log through one descriptor, from take until the
 * destructor closes it. take opens the file, tries the lock without waiting, and writes its owner
 * line only once the lock is won; a run that finds it held reads that line for its message. The
 * lock file stays on disk afterwards.
 */
#include "cadbatch/run_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstring>

#include "acrx15/fault.h"

namespace cadbatch {
namespace {

const char kLogSuffix[] = ".jsonl";

// flock, or the failure a lockLog fault (a test hook: no flock) gives.
int lockFile(int fd, const std::string& path) {
  if (HOST_FAULT_ARMED("lockLog")) {
    size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (const hostfault::Fault* f = hostfault::fire("lockLog", {name, path})) {
      // EINTR is swapped for ENOLCK because take retries on EINTR, and a fault that kept giving it
      // would never let that loop end.
      errno = f->status > 0 && f->status != EINTR ? static_cast<int>(f->status) : ENOLCK;
      return -1;
    }
  }
  return flock(fd, LOCK_EX | LOCK_NB);
}

std::string owner() {
  char host[HOST_NAME_MAX + 1] = "";
  if (gethostname(host, sizeof host) != 0) std::strcpy(host, "an unknown host");
  // A host name cut to fit may come back without its terminator.
  host[HOST_NAME_MAX] = '\0';
  return std::string("process ") + std::to_string(static_cast<long>(getpid())) + " on " + host;
}

// What the holder wrote into the lock file, on one line.
std::string holderOf(int fd) {
  char text[512];
  ssize_t n = pread(fd, text, sizeof text - 1, 0);
  // The holder may have won the lock and not yet written its line, so an empty file gets a general
  // name.
  if (n <= 0) return "another cadbatch";
  std::string holder(text, static_cast<size_t>(n));
  size_t end = holder.find('\n');
  return end == std::string::npos ? holder : holder.substr(0, end);
}

}  // namespace

std::string lockPathOf(const std::string& logPath) {
  size_t n = sizeof kLogSuffix - 1;
  bool isLog = logPath.size() >= n && logPath.compare(logPath.size() - n, n, kLogSuffix) == 0;
  return (isLog ? logPath.substr(0, logPath.size() - n) : logPath) + ".lock";
}

RunLock::~RunLock() {
  if (mFd >= 0) close(mFd);
}

RunLock::Taken RunLock::take(const std::string& path, std::string* message) {
  // No O_TRUNC: emptying the file here would wipe the present holder's line before the lock is
  // decided.
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    *message = "cannot make the lock " + path + ": " + std::strerror(errno);
    return Taken::kFailed;
  }
  while (lockFile(fd, path) != 0) {
    if (errno == EINTR) continue;
    int saved = errno;
    if (saved == EWOULDBLOCK) {
      *message = "another run uses this log: " + holderOf(fd) + " holds " + path;
      close(fd);
      return Taken::kHeld;
    }
    close(fd);
    *message = "cannot lock " + path + " (" + std::strerror(saved) +
               "): a second run on the same log would not be refused";
    return Taken::kUnsupported;
  }
  mFd = fd;
  // Who holds it, for the message of a run that is refused. Only a help: the flock
  // is the lock.
  std::string text = owner() + "\n";
  if (ftruncate(fd, 0) == 0) {
    ssize_t written = pwrite(fd, text.data(), text.size(), 0);
    (void)written;
  }
  return Taken::kYes;
}

}  // namespace cadbatch
