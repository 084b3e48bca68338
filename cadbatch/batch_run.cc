/*
 * Runs cadhost once for each drawing, or twice with --in-place, in a bounded pool of processes,
 * and turns each ending into a report row. run() makes the checks that can refuse the set before
 * it rewrites the log, weighs each drawing against the rows of an earlier run, then feeds the pool
 * through start() and hands the ended children to ended(). From there a drawing either goes
 * through finishRow() into the log and mRows, or back into the pool for its copy. The reports and
 * the exit status are drawn from mRows at the end.
 */
#include "cadbatch/batch_run.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "cadbatch/cadhost_command.h"
#include "cadbatch/drawing_set.h"
#include "cadbatch/failure_message.h"
#include "cadbatch/fingerprint.h"
#include "cadbatch/html_report.h"
#include "cadbatch/in_place.h"
#include "cadbatch/input_list.h"
#include "cadbatch/preflight.h"
#include "cadbatch/process_pool.h"
#include "cadbatch/progress.h"
#include "cadbatch/read_threads.h"
#include "cadbatch/report_file.h"
#include "cadbatch/resume.h"
#include "cadbatch/run_environment.h"
#include "cadbatch/run_files.h"
#include "cadbatch/run_lock.h"
#include "cadbatch/run_output.h"
#include "cadbatch/saved_result.h"
#include "cadbatch/summary.h"
#include "cadbatch/test_hooks.h"

namespace fs = std::filesystem;

namespace cadbatch {
namespace {

constexpr double kPlainProgressSeconds = 5;

// What is known of one drawing across its cadhost runs. Its place in mTasks is also the tag given
// to the pool, which is how ended() finds it again. start() resets every field but the drawing
// pointer.
struct Task {
  const Drawing* drawing = nullptr;
  bool copying = false;  // the second cadhost of --in-place, saving over the input
  CensusFile counts;     // of the first cadhost
  long errorsFrom = 0;   // where the running cadhost's standard error starts in its file
  ReportRow row;
};

class BatchRun {
 public:
  explicit BatchRun(const Options& options) : mOptions(options), mCadhost(cadhostPath()) {}
  int run();

 private:
  std::string logPath() const;
  std::string shardName() const;
  std::string resultOf(const Drawing& drawing) const;
  bool start(size_t index, std::string* error);
  void ended(const Ended& e, Progress* progress);
  void finishRow(Task& task, Progress* progress);
  void refuseInPlace(Task& task, const std::string& why, Progress* progress);
  RunKind kind() const;
  void reportDangling(const Drawing& drawing);

  // Held by reference: the options must outlive this object, as they do in runBatch().
  const Options& mOptions;
  std::string mCadhost;
  std::vector<Drawing> mDrawings;
  std::vector<Task> mTasks;
  std::map<std::string, ReportRow> mRows;  // by path: the log's rows and this run's
  RowLog mLog;
  std::string mFingerprintLine;  // the log's first line: this run's fingerprint
  // Points at a local of run() and is null outside the pool's block, so start() and ended() may be
  // called only while that block is open.
  ProcessPool* mPool = nullptr;
  // Holds back new drawings only. ended() does not look at it, so the in-place copy of a drawing
  // whose first run was under way still starts after the first Ctrl-C.
  bool mStopping = false;
  KillHook mKillHook;
  size_t mJobs = 1;
  std::string mReadThreads;  // cadhost's --read-threads; empty: its default
};

// Shard 1 of 4 logs to cadbatch.shard-1-of-4.jsonl, so shards that share one --out folder keep
// separate logs. The path is normalized because findDrawings() compares it as text with the paths
// the drawings would write.
std::string BatchRun::logPath() const {
  std::string name = "cadbatch";
  if (mOptions.shardCount > 1)
    name += ".shard-" + std::to_string(mOptions.shardIndex) + "-of-" +
            std::to_string(mOptions.shardCount);
  return (fs::path(mOptions.out) / (name + ".jsonl")).lexically_normal().string();
}

// "I/N" of a shard's rows; empty for a run over the whole set.
std::string BatchRun::shardName() const {
  if (mOptions.shardCount <= 1) return "";
  return std::to_string(mOptions.shardIndex) + "/" + std::to_string(mOptions.shardCount);
}

// A census outranks --in-place when both are set, as it does in resultOf().
RunKind BatchRun::kind() const {
  if (mOptions.census) return RunKind::kCensus;
  return mOptions.inPlace ? RunKind::kInPlace : RunKind::kToOut;
}

// The file that planFor() is given as the drawing's result: the census file, the input itself with
// --in-place, or else the file under --out.
std::string BatchRun::resultOf(const Drawing& drawing) const {
  if (mOptions.census) return drawing.result + kCensus;
  return mOptions.inPlace ? drawing.input : drawing.result;
}

// Starts the first cadhost of a drawing, with the task made new. False with a message when the
// pool could not start it; run() then starts no further drawing.
bool BatchRun::start(size_t index, std::string* error) {
  Task& task = mTasks[index];
  const Drawing& drawing = *task.drawing;
  std::error_code ec;
  // A drawing found in a subfolder keeps its relative path, so out/a/b.json needs out/a before its
  // output files can be made there.
  fs::create_directories(fs::path(drawing.result).parent_path(), ec);
  // What an earlier run left must not pass for this run's result.
  std::remove(drawing.result.c_str());
  std::remove((drawing.result + kCensus).c_str());
  std::remove((drawing.result + kBeforePicture).c_str());
  std::remove((drawing.result + kAfterPicture).c_str());
  task.row = ReportRow();
  task.copying = false;
  task.counts = CensusFile();
  task.errorsFrom = 0;
  task.row.path = drawing.input;
  task.row.shard = shardName();
  return mPool->start(index, drawingRun(mOptions, mCadhost, mReadThreads, drawing), error);
}

// Ends a drawing for good. settleRow() gets what happened and what lies on disk, may change the
// row, and says whether the file under --out has to go. The row is logged at once, so it does not
// depend on the rest of the run, and put in mRows for the final reports.
void BatchRun::finishRow(Task& task, Progress* progress) {
  const Drawing& drawing = *task.drawing;
  RunEnd end;
  end.kind = kind();
  end.outcome = task.row.outcome;
  end.input = drawing.input;
  end.result = drawing.result;
  end.census = drawing.result + kCensus;
  std::error_code ec;
  end.resultExists = !mOptions.census && fs::exists(drawing.result, ec);
  // task.copying alone is not enough: it is already set when the copy could not be started, but
  // refuseInPlace() has changed the outcome by then.
  end.copiedOver = task.copying && task.row.outcome == Outcome::kDone;
  end.counts = task.counts;
  if (settleRow(end, &task.row)) std::remove(drawing.result.c_str());
  // Read from the row again, not from end, because settleRow() was given the row to change.
  if (task.row.outcome == Outcome::kDone) task.row.message.clear();
  task.row.finished = now();
  // A picture of a drawing that was not saved would show what no file holds.
  if (mOptions.pictures && !keepsAfterPicture(task.row))
    std::remove((drawing.result + kAfterPicture).c_str());
  mLog.append(task.row);
  mRows[task.row.path] = task.row;
  progress->ended(task.row.outcome != Outcome::kDone);
}

// A done drawing that could not be saved over its input.
void BatchRun::refuseInPlace(Task& task, const std::string& why, Progress* progress) {
  // The first run ended well, so its outcome, exit and message are replaced here before
  // finishRow() settles the row. The reason also goes into the drawing's standard error file.
  appendNote(task.drawing->result + kStderr, why);
  task.row.outcome = Outcome::kRefused;
  task.row.exit = kBadRun;
  task.row.message = why;
  finishRow(task, progress);
}

// A link found in a folder that leads nowhere: a refused row, no cadhost run.
void BatchRun::reportDangling(const Drawing& drawing) {
  std::error_code ec;
  fs::path target = fs::read_symlink(drawing.input, ec);
  complain("warning: " + drawing.input + ": a symbolic link to " + target.string() +
           ", which does not exist; reported as refused");
  // Filled in by hand, since finishRow() needs a task and would judge by files that no run wrote.
  // The progress is not told either: its total counts only the drawings in toRun.
  ReportRow row;
  row.path = drawing.input;
  row.outcome = Outcome::kRefused;
  row.exit = kBadRun;
  row.message = "dangling link";
  row.shard = shardName();
  row.finished = now();
  mLog.append(row);
  mRows[row.path] = row;
}

// Called for each child the pool reports, so up to twice for a drawing with --in-place;
// task.copying tells which run it was. A first run that is done and has to go over the input is
// backed up if asked for, and its copy is started under the same tag. In every other case the row
// is finished here.
void BatchRun::ended(const Ended& e, Progress* progress) {
  Task& task = mTasks[e.tag];
  const Drawing& drawing = *task.drawing;
  if (e.stopped) return;  // ended by a second Ctrl-C: not finished, not reported
  // Added up, since one row covers both runs: 3 s for the script and 1 s for the copy give 4 s.
  task.row.seconds += e.seconds;
  Outcome outcome = outcomeFromWaitStatus(e.waitStatus, e.timedOut);
  task.row.outcome = outcome;
  task.row.exit = exitFromWaitStatus(e.waitStatus);
  task.row.signal = signalName(e.waitStatus);
  // The copy's standard error follows the first cadhost's in the same file.
  task.row.message =
      failureMessageFromFiles(outcome, e.waitStatus, mOptions.timeout, drawing.result + kStderr,
                              task.errorsFrom, drawing.result + kTranscript);
  // The copy's command line asks for no census, so the counts are taken after the first run and
  // kept in the task for finishRow().
  if (!task.copying) task.counts = readCensus(drawing.result + kCensus);
  if (task.copying) mKillHook.passed(KillHook::Moment::kCopy);
  if (task.copying || outcome != Outcome::kDone || !mOptions.inPlace) {
    finishRow(task, progress);
    return;
  }
  std::string error, backup;
  if (!mOptions.backup.empty()) {
    // This has to succeed before the copy starts, because the copy saves over the input. When it
    // fails, no copy is started.
    if (!keepBackup(drawing.input, mOptions.backup, &backup, &error)) {
      refuseInPlace(task, error, progress);
      return;
    }
    appendNote(drawing.result + kTranscript, "the input as it was is kept as " + backup);
    mKillHook.passed(KillHook::Moment::kBackup);
  }
  // Set before the start, so that the next end under this tag is taken for the copy's. If the
  // first run left 120 bytes of standard error, the copy's failure message is looked for from byte
  // 120 on.
  task.copying = true;
  task.errorsFrom = fileSize(drawing.result + kStderr);
  if (!mPool->start(e.tag, copyRun(mOptions, mCadhost, mReadThreads, drawing), &error))
    refuseInPlace(task, error, progress);
}

// Up to the opening of the log any failure returns kBadRun at once. After that a failure only
// shows in the exit status, and the reports are still written.
int BatchRun::run() {
  std::error_code ec;
  fs::create_directories(mOptions.out, ec);
  if (ec) {
    complain("cannot make " + mOptions.out + ": " + ec.message());
    return kBadRun;
  }
  if (access(mCadhost.c_str(), X_OK) != 0) {
    complain("cannot find cadhost beside cadbatch: " + mCadhost);
    return kBadRun;
  }
  // Paths the run needs for itself. findDrawings() refuses a set in which a drawing would write to
  // one of them, and compares text, hence the normal form.
  std::vector<std::string> reserved = {logPath(), lockPathOf(logPath())};
  for (const std::string& report : mOptions.reports)
    reserved.push_back(fs::path(report).lexically_normal().string());
  if (!mOptions.html.empty())
    reserved.push_back(fs::path(mOptions.html).lexically_normal().string());
  // What each drawing writes, as suffixes to its result path; the empty one is the result itself.
  std::vector<std::string> written = {"", kTranscript, kStderr, kCensus};
  if (mOptions.pictures) written.insert(written.end(), {kBeforePicture, kAfterPicture});
  std::vector<Drawing> all;
  std::vector<std::string> inputs = mOptions.inputs;
  std::string error;
  if (!mOptions.filesFrom.empty() &&
      !readInputList(mOptions.filesFrom, mOptions.filesFromNul, &inputs, &error)) {
    complain(error + "; nothing was run");
    return kBadRun;
  }
  if (inputs.empty()) {
    complain(mOptions.filesFrom + " lists no drawing or folder; nothing was run");
    return kBadRun;
  }
  if (!findDrawings(inputs, mOptions.out, written, reserved, &all, &error)) {
    complain(error + "; nothing was run");
    return kBadRun;
  }
  // Taken only after the clash check has passed for the whole set, so a clash between drawings of
  // different shards is found too. The tasks keep pointers into mDrawings, so it must not change
  // size from here on.
  mDrawings = shardOf(all, mOptions.shardIndex, mOptions.shardCount);

  // Before anything under --out is removed or written (a set refused above leaves
  // nothing there, not even the lock).
  RunLock lock;
  if (!lockLog(&lock, logPath())) return kBadRun;

  // The check and the fingerprint write nothing under --out: a run they refuse
  // leaves the log and every result as they were, beside the lock.
  Preflight check = checkBeforeSet(mOptions, mCadhost, &error);
  if (check == Preflight::kInterrupted) return kInterrupted;
  if (check == Preflight::kRefused) {
    complain(error);
    return kBadRun;
  }
  hjson::Value fingerprint;
  if (!runFingerprint(mOptions, mCadhost, &fingerprint, &error)) {
    complain(error + "; nothing was run");
    return kBadRun;
  }
  mFingerprintLine = hjson::writeCompact(fingerprintRow(fingerprint));

  // The log of the previous run with this --out tells --resume what is done.
  if (mOptions.resume) {
    std::vector<ReportRow> previous;
    if (!readPreviousRows(logPath(), mOptions, fingerprint, &previous, &error)) {
      complain(error);
      return kBadRun;
    }
    // Keyed by path: if a path comes twice, the later row stands.
    for (ReportRow& row : previous) mRows[row.path] = std::move(row);
  }
  std::vector<size_t> toRun, dangling;
  size_t skipped = 0, leftOut = 0;
  // One task for every drawing, also for those not run, so that an index means the same drawing in
  // mDrawings, mTasks, toRun and the pool's tags.
  mTasks.resize(mDrawings.size());
  for (size_t i = 0; i < mDrawings.size(); ++i) {
    mTasks[i].drawing = &mDrawings[i];
    auto previous = mRows.find(mDrawings[i].input);
    const Drawing& drawing = mDrawings[i];
    bool logged = previous != mRows.end();
    // A dangling link is planned as a run so that its old row is dropped below; reportDangling()
    // then writes a new one.
    Plan plan = drawing.dangling ? Plan::kRun
                                 : planFor(logged ? &previous->second : nullptr, drawing.input,
                                           resultOf(drawing), mOptions);
    ReportRow saved;
    // When savedBeforeLogged() says yes, the row it fills in stands for a run and the drawing is
    // skipped. It is asked before the erase below because it is handed the old row.
    if (plan != Plan::kSkip && mOptions.resume && mOptions.inPlace && !drawing.dangling &&
        savedBeforeLogged(drawing, logged ? &previous->second : nullptr, shardName(), &saved)) {
      mRows[saved.path] = saved;
      plan = Plan::kSkip;
    } else if (plan == Plan::kRun && logged) {
      // Dropped before the log is rewritten, so that a run cut short leaves no row about an
      // earlier result of this drawing.
      mRows.erase(previous);
    }
    if (plan == Plan::kSkip) {
      ++skipped;
    } else if (plan == Plan::kLeaveOut) {
      ++leftOut;
    } else {
      (drawing.dangling ? dangling : toRun).push_back(i);
    }
  }
  {
    // The log is first written whole, with this run's fingerprint and the rows that still hold,
    // and then opened to take a row as each drawing ends.
    std::vector<ReportRow> kept;
    for (const auto& row : mRows) kept.push_back(row.second);
    if (!writeReportSaying(logPath(), kept, mFingerprintLine)) return kBadRun;
    if (!mLog.open(logPath(), true, &error)) {
      complain(error);
      return kBadRun;
    }
  }

  // Needs the open log, and no pool.
  for (size_t i : dangling) reportDangling(mDrawings[i]);

  size_t cores = static_cast<size_t>(coresAvailable());
  mJobs = mOptions.jobs > 0 ? static_cast<size_t>(mOptions.jobs) : cores;
  // Every core busy: as many drawings run at once as the pool holds.
  mReadThreads = readThreadsFor(std::min(mJobs, toRun.size()), cores);
  bool terminal = isatty(2) != 0;
  Progress progress(stderr, toRun.size(), terminal, kPlainProgressSeconds);
  if (skipped > 0)
    progress.message("cadbatch: " + std::to_string(skipped) + " of " +
                     std::to_string(mDrawings.size()) +
                     " drawings were done by the previous run and are skipped");
  if (leftOut > 0)
    progress.message("cadbatch: " + std::to_string(leftOut) + " of " +
                     std::to_string(mDrawings.size()) +
                     " drawings were not run by the previous run and are left out "
                     "(--retry-failed runs again only those not done)");
  bool interrupted = false;
  {
    ProcessPool pool;
    mPool = &pool;
    size_t next = 0;
    std::vector<Ended> ended;
    for (;;) {
      while (!mStopping && next < toRun.size() && pool.running() < mJobs) {
        // A failed start ends the feeding, but the loop goes on until the running drawings have
        // ended and have their rows.
        if (!start(toRun[next], &error)) {
          complain(error);
          mStopping = true;
          break;
        }
        ++next;
      }
      // Tested after the filling, so it is true only when nothing runs and nothing more may start:
      // an empty list, the last drawing ended, or a stop. An in-place copy is started inside
      // ended(), so it already counts as running here.
      if (pool.running() == 0) break;
      ended.clear();
      ProcessPool::Signal signal = pool.wait(progress.tickInterval(), &ended);
      // Handled before the signal, so the number in the message below includes copies just
      // started. The local vector hides the method's name, hence this->.
      for (const Ended& e : ended) this->ended(e, &progress);
      // The first Ctrl-C lets the running drawings finish. Any other signal, or a Ctrl-C when the
      // run is already stopping (also after a failed start), ends them.
      if (signal == ProcessPool::Signal::kInterrupt && !mStopping) {
        mStopping = interrupted = true;
        progress.stopping();
        progress.message("cadbatch: stopping: no new drawing starts; " +
                         std::to_string(pool.running()) +
                         " running may finish (Ctrl-C again ends them)");
      } else if (signal != ProcessPool::Signal::kNone) {
        mStopping = interrupted = true;
        progress.stopping();
        progress.message("cadbatch: ending the running drawings");
        // The loop still goes round to collect the ended children; ended() gives those marked as
        // stopped no row.
        pool.endAll();
      }
      progress.tick();
    }
    mPool = nullptr;
  }
  progress.finish();

  // The report lists the set's drawings that have a row: this run's and, with
  // --resume, those skipped as done; the log keeps every row it had.
  std::vector<ReportRow> rows, logged;
  std::vector<std::string> runFiles;  // where each row's transcript and pictures lie
  for (const Drawing& drawing : mDrawings) {
    auto row = mRows.find(drawing.input);
    // No row means the drawing was not run, or was ended before it finished.
    if (row == mRows.end()) continue;
    rows.push_back(row->second);
    runFiles.push_back(drawing.result);
  }
  for (const auto& row : mRows) logged.push_back(row.second);
  // A report that cannot be written outweighs an interrupt: the status becomes kBadRun, and the
  // other reports are still tried.
  int status = interrupted ? kInterrupted : kAllDone;
  // Rows were appended as the drawings ended; this hands over one row for each path, in path
  // order.
  if (!writeReportSaying(logPath(), logged, mFingerprintLine)) status = kBadRun;
  for (const std::string& report : mOptions.reports)
    if (!writeReportSaying(report, rows)) status = kBadRun;
  SummaryOf of;
  of.notRun = mDrawings.size() - rows.size();
  of.census = mOptions.census;
  of.inPlace = mOptions.inPlace;
  if (!mOptions.html.empty() && !writeHtmlReportSaying(mOptions.html, rows, runFiles, of))
    status = kBadRun;
  std::fputs(summaryTable(rows, of).c_str(), stdout);
  std::fflush(stdout);
  if (status != kAllDone) return status;
  for (const ReportRow& row : rows)
    if (row.outcome != Outcome::kDone) return kSomeFailed;
  // With 10 drawings and 7 rows, all of them done, the set is still not done: this is how a failed
  // start reaches the exit status.
  return rows.size() == mDrawings.size() ? kAllDone : kSomeFailed;
}

}  // namespace

int runBatch(const Options& options) { return BatchRun(options).run(); }

}  // namespace cadbatch
