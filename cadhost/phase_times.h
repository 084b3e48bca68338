// The phases of one run, for the benchmarks. When CADHOST_PHASE_TIMES names a
// file, cadhost writes there, at the end of the run, how long each phase took
// (wall and CPU seconds), the calls of malloc in it when a counting allocator is
// preloaded (one that exports cadhost_malloc_calls), the peak resident size at its
// end, the heap in use at chosen points and the peak resident size of the run. Without the variable every call does nothing.
// The transcript never shows any of it.
#pragma once
#include <string>
#include <vector>

namespace cadhost {

class PhaseTimes {
 public:
  // Starts the first phase; reads CADHOST_PHASE_TIMES.
  PhaseTimes();
  // Writes the file, with "whole" from the start to this moment.
  ~PhaseTimes();
  PhaseTimes(const PhaseTimes&) = delete;
  PhaseTimes& operator=(const PhaseTimes&) = delete;

  // Ends the phase that began at the previous mark (or at the start) and names it.
  void mark(const char* phase);
  // Notes the heap in use now (the allocator's count) under a label; its own time
  // counts in no phase.
  void noteHeap(const char* label);

 private:
  struct Point {
    double wall = 0, cpu = 0;
    long long mallocs = -1;  // -1: no counting allocator
    long peakKb = 0;         // the peak resident size so far
  };
  struct Phase {
    std::string name;
    Point begin, end;
  };
  Point now() const;

  std::string mFile;
  Point mStart, mLast;
  std::vector<Phase> mPhases;
  std::vector<std::pair<std::string, long long>> mHeaps;
  long long (*mMallocCalls)() = nullptr;
};

}  // namespace cadhost
