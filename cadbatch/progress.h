// The progress of a batch run on standard error: on a terminal one line, redrawn in
// place (drawings done and total, failures so far, rate and time left); otherwise a
// plain line now and then, so that a log stays readable.
#pragma once
#include <chrono>
#include <cstdio>
#include <string>

namespace cadbatch {

class Progress {
 public:
  Progress(std::FILE* stream, size_t total, bool terminal, double plainInterval);

  // A drawing ended; failed when its outcome is not done.
  void ended(bool failed);
  // Called now and then: redraws the line, or writes a plain one when it is due.
  void tick();
  // A message on a line of its own, the live line drawn again below it.
  void message(const std::string& text);
  // After the first Ctrl-C: the line no longer says time left, but that it stops.
  void stopping();
  // The last state, the live line ended with a line break.
  void finish();

  // How often tick() wants to be called, in seconds.
  double tickInterval() const { return mTerminal ? 0.2 : mPlainInterval; }

 private:
  typedef std::chrono::steady_clock Clock;
  std::string line() const;
  void draw();

  std::FILE* mStream;
  size_t mTotal, mDone = 0, mFailed = 0;
  bool mTerminal;
  double mPlainInterval;
  Clock::time_point mStart, mLastDrawn;
  bool mDrawn = false;
  bool mStopping = false, mFinished = false;
};

}  // namespace cadbatch
