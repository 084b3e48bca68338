// What the process uses: its resident size, read from /proc, the heap in use,
// from the allocator, and its clocks. A script that reads them before and after a
// command tells the command's time and the memory its results hold apart from the
// start of the process, the load and the save, and the peaks they reach.
#pragma once
#include <malloc.h>
#include <time.h>

#include <fstream>
#include <string>

namespace benchcommon {

// The resident size in kB; -1 where /proc has none.
inline long residentKb() {
  std::ifstream status("/proc/self/status");
  std::string word;
  while (status >> word)
    if (word == "VmRSS:") {
      long kb = -1;
      status >> kb;
      return kb;
    }
  return -1;
}

// The bytes of the heap in use, in kB: what the process holds, without the freed
// memory that the allocator keeps for later (the resident size counts that too).
inline long heapInUseKb() {
  struct mallinfo2 info = mallinfo2();
  return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

// A clock in seconds: CLOCK_MONOTONIC for wall time, CLOCK_PROCESS_CPUTIME_ID for
// the CPU time of the process.
inline double clockSeconds(clockid_t clock) {
  struct timespec ts;
  clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace benchcommon
