// The lock of a run's log: two cadbatch runs that would write the same log (the same
// --out, the same shard) would remove each other's results, so the second is refused.
// An flock on a file beside the log, holding the host and process id of its owner;
// the kernel releases it however the process ends.
#pragma once
#include <string>

namespace cadbatch {

// The lock file beside a log: DIR/NAME.jsonl -> DIR/NAME.lock.
std::string lockPathOf(const std::string& logPath);

class RunLock {
 public:
  RunLock() = default;
  ~RunLock();
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;

  enum class Taken { kYes, kUnsupported, kHeld, kFailed };
  // kYes: locked. kUnsupported: the file system has no flock (*message says so; the
  // run may go on). kHeld: another process holds it (*message names it). kFailed:
  // the lock file cannot be made (*message says why).
  Taken take(const std::string& path, std::string* message);

 private:
  int mFd = -1;
};

}  // namespace cadbatch
