#include "cadhost/phase_times.h"

#include <dlfcn.h>
#include <malloc.h>
#include <sys/resource.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace cadhost {
namespace {

// The peak resident size of this process's own memory, in KB. getrusage's
// ru_maxrss would do, but Linux carries it over an exec from the process that
// forked us (a benchmark's Python parent), so that a small run reads as large.
long peakResidentKb() {
  long kb = -1;
  if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, status))
      if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
    std::fclose(status);
  }
  if (kb >= 0) return kb;
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

double seconds(clockid_t clock) {
  timespec ts;
  clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace

PhaseTimes::PhaseTimes() {
  const char* file = std::getenv("CADHOST_PHASE_TIMES");
  if (!file || !*file) return;
  mFile = file;
  mMallocCalls = reinterpret_cast<long long (*)()>(dlsym(RTLD_DEFAULT, "cadhost_malloc_calls"));
  mStart = mLast = now();
}

PhaseTimes::Point PhaseTimes::now() const {
  Point point;
  point.wall = seconds(CLOCK_MONOTONIC);
  point.cpu = seconds(CLOCK_PROCESS_CPUTIME_ID);
  if (mMallocCalls) point.mallocs = mMallocCalls();
  point.peakKb = peakResidentKb();
  return point;
}

void PhaseTimes::mark(const char* phase) {
  if (mFile.empty()) return;
  Point point = now();
  mPhases.push_back(Phase{phase, mLast, point});
  mLast = now();  // the bookkeeping above is not the next phase's
}

void PhaseTimes::noteHeap(const char* label) {
  if (mFile.empty()) return;
  Point before = now();
  struct mallinfo2 info = mallinfo2();
  mHeaps.emplace_back(label, static_cast<long long>(info.uordblks + info.hblkhd));
  // The count walks the allocator's lists: its time is no phase's.
  Point after = now();
  mLast.wall += after.wall - before.wall;
  mLast.cpu += after.cpu - before.cpu;
}

PhaseTimes::~PhaseTimes() {
  if (mFile.empty()) return;
  Point end = now();
  mPhases.push_back(Phase{"whole", mStart, end});
  std::FILE* out = std::fopen(mFile.c_str(), "w");
  if (!out) return;
  // One line a figure: "phase NAME WALL CPU MALLOCS PEAK_KB_AT_ITS_END",
  // "heap LABEL BYTES", "peak_kb KB".
  for (const Phase& phase : mPhases)
    std::fprintf(out, "phase %s %.6f %.6f %lld %ld\n", phase.name.c_str(),
                 phase.end.wall - phase.begin.wall, phase.end.cpu - phase.begin.cpu,
                 phase.end.mallocs < 0 ? -1 : phase.end.mallocs - phase.begin.mallocs,
                 phase.end.peakKb);
  for (const auto& heap : mHeaps) std::fprintf(out, "heap %s %lld\n", heap.first.c_str(), heap.second);
  std::fprintf(out, "peak_kb %ld\n", peakResidentKb());
  std::fclose(out);
}

}  // namespace cadhost
