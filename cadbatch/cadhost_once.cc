/*
 * Runs one process in a pool of its own, waits for its end and returns the wait status with both
 * outputs as strings. The outputs pass through files in a temporary folder that lives only as long
 * as the call, so they are read before it returns.
 */
#include "cadbatch/cadhost_once.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cadbatch/failure_message.h"
#include "cadbatch/outcome.h"
#include "cadbatch/process_pool.h"

namespace fs = std::filesystem;

namespace cadbatch {
namespace {

// A folder of its own under TMPDIR, removed with everything in it when it goes.
class ScratchFolder {
 public:
  ScratchFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/cadbatch-XXXXXX";
    // mkdtemp() writes the final name over the X's, so it needs the string's own buffer. On
    // failure mPath stays empty, which the caller tests.
    if (mkdtemp(pattern.data())) mPath = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!mPath.empty()) fs::remove_all(mPath, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& path() const { return mPath; }

 private:
  std::string mPath;
};

// A file that cannot be opened gives an empty string, not an error.
std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

bool runCadhostOnce(const std::vector<std::string>& argv, double timeout, CadhostOnce* result,
                    std::string* error) {
  ScratchFolder scratch;
  if (scratch.path().empty()) {
    *error = std::string("cannot make a scratch folder: ") + std::strerror(errno);
    return false;
  }
  ChildRun run;
  run.argv = argv;
  run.stdoutPath = scratch.path() + "/stdout";
  run.stderrPath = scratch.path() + "/stderr";
  run.timeout = timeout;
  *result = CadhostOnce();
  {
    ProcessPool pool;
    if (!pool.start(0, run, error)) return false;
    std::vector<Ended> ended;
    while (ended.empty()) {
      // Here the first signal already ends the run. The loop still waits for the child to be
      // reported, so ended[0] exists below.
      if (pool.wait(1, &ended) != ProcessPool::Signal::kNone) {
        result->interrupted = true;
        pool.endAll();
      }
    }
    result->waitStatus = ended[0].waitStatus;
    result->timedOut = ended[0].timedOut;
  }
  result->out = fileText(run.stdoutPath);
  result->err = fileText(run.stderrPath);
  return true;
}

std::string whatCadhostSaid(const CadhostOnce& run, double timeout) {
  return failureMessage(outcomeFromWaitStatus(run.waitStatus, run.timedOut), run.waitStatus,
                        timeout, run.err, run.out);
}

}  // namespace cadbatch
