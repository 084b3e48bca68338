/*
 * Counts the drawings of a batch run and shows the counts on a stream, as one line redrawn in
 * place or as plain lines. Drawing notes the time, and the calls that count or tick use it to tell
 * whether the next redraw is due. finish() has to come last, as it ends the live line.
 */
#include "cadbatch/progress.h"

#include <cmath>

namespace cadbatch {
namespace {

std::string clockText(double seconds) {
  // Rounded before the split into parts, so 59.7 becomes 60 and shows as 1:00, not 0:60.
  long s = static_cast<long>(std::lround(seconds));
  char text[32];
  if (s >= 3600)
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
  else
    std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
  return text;
}

}  // namespace

Progress::Progress(std::FILE* stream, size_t total, bool terminal, double plainInterval)
    : mStream(stream),
      mTotal(total),
      mTerminal(terminal),
      mPlainInterval(plainInterval),
      mStart(Clock::now()),
      mLastDrawn(mStart) {}

std::string Progress::line() const {
  double elapsed = std::chrono::duration<double>(Clock::now() - mStart).count();
  // The rate is the average since the start: 30 of 120 done in 60 seconds is 0.5/s, and the 90
  // left then show as 3:00.
  double rate = elapsed > 0 ? static_cast<double>(mDone) / elapsed : 0;
  char text[160];
  int n = std::snprintf(text, sizeof text, "%zu/%zu drawings, %zu failed, %.1f/s", mDone, mTotal,
                        mFailed, rate);
  std::string out(text, static_cast<size_t>(n));
  if (mStopping)
    out += mFinished ? ", stopped, " + clockText(elapsed) + " in all" : ", stopping";
  else if (mDone < mTotal)
    out += rate > 0 ? ", " + clockText(static_cast<double>(mTotal - mDone) / rate) + " left"
                    : ", time left unknown";
  else
    out += ", " + clockText(elapsed) + " in all";
  return out;
}

void Progress::draw() {
  // The live line is erased to its end first, so a shorter text leaves no tail of a longer one.
  if (mTerminal)
    std::fprintf(mStream, "\r\033[K%s", line().c_str());
  else
    std::fprintf(mStream, "cadbatch: %s\n", line().c_str());
  std::fflush(mStream);
  mLastDrawn = Clock::now();
  mDrawn = true;
}

void Progress::ended(bool failed) {
  ++mDone;
  if (failed) ++mFailed;
  // On a terminal each end shows, but not faster than the eye reads.
  if (mTerminal && std::chrono::duration<double>(Clock::now() - mLastDrawn).count() >= 0.05) draw();
}

void Progress::tick() {
  double since = std::chrono::duration<double>(Clock::now() - mLastDrawn).count();
  // mLastDrawn begins at the start time, so without the mDrawn test the first plain line would
  // wait a whole interval.
  if (mTerminal || since >= mPlainInterval || !mDrawn) draw();
}

void Progress::message(const std::string& text) {
  if (mTerminal) {
    std::fprintf(mStream, "\r\033[K%s\n", text.c_str());
    draw();
  } else {
    std::fprintf(mStream, "%s\n", text.c_str());
    std::fflush(mStream);
  }
}

void Progress::stopping() { mStopping = true; }

void Progress::finish() {
  mFinished = true;
  draw();
  if (mTerminal) std::fputc('\n', mStream);
  std::fflush(mStream);
}

}  // namespace cadbatch
