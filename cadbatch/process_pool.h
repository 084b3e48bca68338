// The cadhost processes of a batch run: started in process groups of their own (so
// that Ctrl-C at the terminal reaches the batch run alone, which decides what ends),
// each with its output in files, watched for their end and their time limit.
#pragma once
#include <sys/types.h>
#include <chrono>
#include <csignal>
#include <string>
#include <vector>

namespace cadbatch {

struct ChildRun {
  std::vector<std::string> argv;  // argv[0] is the program's path
  std::string stdoutPath, stderrPath;
  bool append = false;  // add to the two files instead of replacing them
  double timeout = 0;   // seconds; 0: none
};

struct Ended {
  size_t tag = 0;
  int waitStatus = 0;
  bool timedOut = false;  // ended by the pool because its time ran out
  bool stopped = false;   // ended by endAll
  double seconds = 0;
};

class ProcessPool {
 public:
  enum class Signal { kNone, kInterrupt, kTerminate };

  // Holds SIGINT, SIGTERM and SIGCHLD back from the program while it lives, so that
  // wait() takes them in turn.
  ProcessPool();
  ~ProcessPool();
  ProcessPool(const ProcessPool&) = delete;
  ProcessPool& operator=(const ProcessPool&) = delete;

  bool start(size_t tag, const ChildRun& run, std::string* error);
  size_t running() const { return mRunning.size(); }

  // Waits at most maxSeconds for a process to end or a signal to come; the processes
  // that ended are added to *ended. Returns the signal taken, if any.
  Signal wait(double maxSeconds, std::vector<Ended>* ended);
  // Ends every running process at once; wait() then reports them as stopped.
  void endAll();

 private:
  typedef std::chrono::steady_clock Clock;
  struct Running {
    pid_t pid;
    size_t tag;
    Clock::time_point started, deadline;
    bool hasDeadline, timedOut, stopped;
  };
  void reap(std::vector<Ended>* ended);
  void enforceDeadlines();

  sigset_t mHeld, mPrevious;
  std::vector<Running> mRunning;
};

}  // namespace cadbatch
