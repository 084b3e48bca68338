/*
 * Picks cadhost's read threads from the job and core counts, unless the environment holds exactly
 * 0 or 1.
 */
#include "cadbatch/read_threads.h"

#include <cstdlib>

namespace cadbatch {

std::string readThreadsFor(size_t jobs, size_t cores) {
  const char* chosen = std::getenv("CADBATCH_READ_THREADS");
  if (chosen && std::string(chosen) == "0") return "";
  if (chosen && std::string(chosen) == "1") return "1";
  return jobs >= cores ? "1" : "";
}

}  // namespace cadbatch
