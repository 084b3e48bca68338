// The ordered command-line stream: buffered, written to standard output on
// flush(), when the buffer grows large and at exit; or collected for unit tests.
// At a terminal a display shows it too.
#include "acrx15/console.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace hostconsole {
namespace {

constexpr size_t kFlushAt = 64 * 1024;

struct Console {
  std::string pending;
  std::string* sink = nullptr;
  char last = '\0';
  uint64_t written = 0;       // bytes written to the stream so far
  uint64_t errorLineAt = ~0ull;  // written when the last error line began
  Display* display = nullptr;
  bool transcriptToStdout = true;
};

// Whether standard error and standard output are one file, pipe or terminal.
bool sameDestination() {
  struct stat out, err;
  if (fstat(1, &out) != 0 || fstat(2, &err) != 0) return false;
  return out.st_dev == err.st_dev && out.st_ino == err.st_ino;
}

void flushAtExit() { flush(); }

Console& console() {
  // Never destroyed: other libraries may still print from their exit handlers.
  static Console* c = [] {
    Console* made = new Console;
    std::atexit(flushAtExit);
    return made;
  }();
  return *c;
}

void toTranscript(Console& c, const char* text, size_t length) {
  c.last = text[length - 1];
  c.written += length;
  if (c.sink) {
    c.sink->append(text, length);
    return;
  }
  if (!c.transcriptToStdout) return;
  c.pending.append(text, length);
  if (c.pending.size() >= kFlushAt) flush();
}

}  // namespace

void write(const char* text, size_t length) {
  Console& c = console();
  if (length == 0) return;
  toTranscript(c, text, length);
  if (c.display) c.display->show(text, length);
}

void write(const std::string& text) { write(text.data(), text.size()); }

void writeTranscript(const std::string& text) {
  if (!text.empty()) toTranscript(console(), text.data(), text.size());
}

void setDisplay(Display* display, bool transcriptToStdout) {
  flush();
  Console& c = console();
  c.display = display;
  c.transcriptToStdout = display ? transcriptToStdout : true;
}

void capture(std::string* sink) {
  flush();
  console().sink = sink;
}

char lastWritten() { return console().last; }

void beginErrorLine() {
  Console& c = console();
  flush();
  // At a terminal the screen knows where its cursor stands (a Return the user typed
  // has ended the line that the transcript goes on).
  if (c.display && !c.sink) {
    if (!c.display->atLineStart() && isatty(2)) c.display->breakLine();
    c.errorLineAt = c.written;
    return;
  }
  // A line already ended for an earlier error line needs no second break.
  bool midLine = c.last != '\0' && c.last != '\n' && c.written != c.errorLineAt;
  if (!c.sink && midLine && sameDestination()) std::fputc('\n', stderr);
  c.errorLineAt = c.written;
}

void flush() {
  Console& c = console();
  if (!c.pending.empty()) {
    std::fwrite(c.pending.data(), 1, c.pending.size(), stdout);
    c.pending.clear();
  }
  std::fflush(stdout);
  if (c.display) c.display->flush();
}

std::string formatv(const char* format, va_list args) {
  if (!format) return std::string();
  char small[512];
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  if (n < 0) return std::string();
  if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
  std::string out(static_cast<size_t>(n) + 1, '\0');
  va_copy(copy, args);
  std::vsnprintf(&out[0], out.size(), format, copy);
  va_end(copy);
  out.resize(static_cast<size_t>(n));
  return out;
}

}  // namespace hostconsole
