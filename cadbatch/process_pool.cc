/*
 * Runs child processes in parallel and gathers their ends through one blocking call. The
 * constructor blocks three signals, start forks a child and records it in mRunning, and wait
 * sleeps until a signal, a deadline or its limit, then kills what is overdue and reaps what has
 * ended. A record stays in mRunning until its process is reaped, so after endAll the caller still
 * has to call wait.
 */
#include "cadbatch/process_pool.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace cadbatch {
namespace {

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void execChild(const ChildRun& run, char* const* argv, const sigset_t& mask,
                            pid_t parent) {
  setpgid(0, 0);
  // A batch run that dies takes its cadhost processes with it.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The parent may have died before prctl took effect, and then no death signal would come; a
  // changed parent pid reveals that.
  if (getppid() != parent) _exit(127);
  // A Ctrl-C that reached the batch run's group before setpgid waits here, held
  // back: ignoring the signal drops it, so that it cannot end this process.
  signal(SIGINT, SIG_IGN);
  signal(SIGTERM, SIG_IGN);
  // Ignored signals stay ignored across exec, so the defaults are put back for the new program.
  signal(SIGINT, SIG_DFL);
  signal(SIGTERM, SIG_DFL);
  // The signal mask survives exec too. Unblocking comes only after the pending signals were
  // dropped.
  sigprocmask(SIG_SETMASK, &mask, nullptr);
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (run.append ? O_APPEND : O_TRUNC);
  int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
  int out = open(run.stdoutPath.c_str(), flags, 0666);
  int err = open(run.stderrPath.c_str(), flags, 0666);
  if (in < 0 || out < 0 || err < 0) _exit(127);
  if (dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(127);
  execv(argv[0], argv);
  const char message[] = "cadbatch: cannot run cadhost\n";
  ssize_t ignored = write(2, message, sizeof message - 1);
  (void)ignored;
  // _exit skips the exit handlers and stdio buffers copied from the parent, which exit would run
  // and flush a second time.
  _exit(127);
}

}  // namespace

ProcessPool::ProcessPool() {
  sigemptyset(&mHeld);
  sigaddset(&mHeld, SIGINT);
  sigaddset(&mHeld, SIGTERM);
  sigaddset(&mHeld, SIGCHLD);
  // sigtimedwait needs its signals blocked: one that comes between two calls then stays pending
  // instead of being lost.
  sigprocmask(SIG_BLOCK, &mHeld, &mPrevious);
}

ProcessPool::~ProcessPool() {
  // Kills first, then reaps until no record is left, and only then restores the mask.
  endAll();
  std::vector<Ended> ignored;
  while (!mRunning.empty()) wait(1, &ignored);
  sigprocmask(SIG_SETMASK, &mPrevious, nullptr);
}

bool ProcessPool::start(size_t tag, const ChildRun& run, std::string* error) {
  // Everything the child needs is made before fork.
  std::vector<char*> argv;
  for (const std::string& arg : run.argv) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t parent = getpid();
  Clock::time_point now = Clock::now();
  pid_t pid = fork();
  if (pid < 0) {
    *error = std::string("cannot start cadhost: ") + std::strerror(errno);
    return false;
  }
  if (pid == 0) execChild(run, argv.data(), mPrevious, parent);
  setpgid(pid, pid);  // also here, so that a signal sent at once finds the group
  Running running{pid, tag, now, now, run.timeout > 0, false, false};
  if (running.hasDeadline)
    running.deadline = now + std::chrono::duration_cast<Clock::duration>(
                                 std::chrono::duration<double>(run.timeout));
  mRunning.push_back(running);
  return true;
}

void ProcessPool::reap(std::vector<Ended>* ended) {
  for (;;) {
    int status = 0;
    // Several children ending close together may raise a single SIGCHLD, so this loops until none
    // is left to collect.
    pid_t pid = waitpid(-1, &status, WNOHANG);
    if (pid <= 0) return;
    auto it = std::find_if(mRunning.begin(), mRunning.end(),
                           [pid](const Running& r) { return r.pid == pid; });
    if (it == mRunning.end()) continue;
    Ended e;
    e.tag = it->tag;
    e.waitStatus = status;
    e.timedOut = it->timedOut;
    e.stopped = it->stopped;
    e.seconds = std::chrono::duration<double>(Clock::now() - it->started).count();
    ended->push_back(e);
    // The system may reuse a pid once it is reaped, so the record goes now and no later kill can
    // hit a foreign group.
    mRunning.erase(it);
  }
}

void ProcessPool::enforceDeadlines() {
  Clock::time_point now = Clock::now();
  for (Running& r : mRunning) {
    if (r.hasDeadline && !r.timedOut && !r.stopped && now >= r.deadline) {
      r.timedOut = true;
      // A negative pid addresses the whole group, so processes the child started in it end as
      // well.
      kill(-r.pid, SIGKILL);
    }
  }
}

ProcessPool::Signal ProcessPool::wait(double maxSeconds, std::vector<Ended>* ended) {
  Clock::time_point until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                               std::chrono::duration<double>(maxSeconds));
  // Wakes at the nearest deadline. Processes already killed are left out, as their past deadlines
  // would turn each wait into a poll.
  for (const Running& r : mRunning)
    if (r.hasDeadline && !r.timedOut && !r.stopped) until = std::min(until, r.deadline);
  double seconds = std::max(0.0, std::chrono::duration<double>(until - Clock::now()).count());
  timespec timeout;
  timeout.tv_sec = static_cast<time_t>(seconds);
  // 1.25 seconds becomes tv_sec 1 and tv_nsec 250000000.
  timeout.tv_nsec = static_cast<long>((seconds - static_cast<double>(timeout.tv_sec)) * 1e9);
  int taken = sigtimedwait(&mHeld, nullptr, &timeout);
  enforceDeadlines();
  reap(ended);
  if (taken == SIGINT) return Signal::kInterrupt;
  if (taken == SIGTERM) return Signal::kTerminate;
  return Signal::kNone;
}

void ProcessPool::endAll() {
  for (Running& r : mRunning) {
    // A process already killed for its time keeps that reason and is not reported as stopped.
    if (r.stopped || r.timedOut) continue;
    r.stopped = true;
    kill(-r.pid, SIGKILL);
  }
}

}  // namespace cadbatch
