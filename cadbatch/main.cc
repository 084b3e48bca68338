// cadbatch: runs cadhost on every drawing of a set, one process per drawing, a pool
// of them at once, and reports how each run ended and what proxies each drawing held
// before and after.
#include <cstdio>

#include "cadbatch/batch_run.h"
#include "cadbatch/merge_reports.h"
#include "cadbatch/options.h"
#include "cadbatch/test_hooks.h"

int main(int argc, char** argv) {
  cadbatch::Options options;
  int status = cadbatch::parseOptions(argc, argv, &options);
  if (status >= 0) return status;
  std::string error;
  if (!cadbatch::armTestFault(&error)) {
    std::fprintf(stderr, "cadbatch: %s\n", error.c_str());
    return 1;
  }
  if (!options.merge.empty()) return cadbatch::mergeReports(options);
  return cadbatch::runBatch(options);
}
