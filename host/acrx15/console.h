// The host's command line as the stand-in shows it: everything a module prints,
// every prompt and echo, in one ordered stream (standard output by default).
// Stand-in only.
#pragma once
#include <cstdarg>
#include <string>

namespace hostconsole {

// A session at a terminal shows the stream on the screen as it goes. Stand-in only.
class Display {
 public:
  virtual void show(const char* text, size_t length) = 0;
  virtual void flush() = 0;
  // Whether the screen's cursor is at the start of a line, after a flush.
  virtual bool atLineStart() const = 0;
  // Ends the screen's line, so that a line on standard error starts on its own.
  virtual void breakLine() = 0;

 protected:
  ~Display() = default;
};

// Written to the transcript and shown on the display.
void write(const std::string& text);
void write(const char* text, size_t length);
// Written to the transcript only: what the user typed, which the screen shows already.
void writeTranscript(const std::string& text);
// Null: no display (the default). transcriptToStdout false: the display is standard
// output itself, so the transcript is not written there a second time.
void setDisplay(Display* display, bool transcriptToStdout);
// Unit tests: collect the stream into *sink instead; null restores standard output.
void capture(std::string* sink);
void flush();
// The last character written to the stream ('\0' before any), so that the host
// can end the transcript with a line break.
char lastWritten();
// Before a line on standard error (a violation, the program's own error): flushes
// the stream and, when standard error goes where standard output goes (2>&1, one
// terminal) and the transcript stands mid-line, ends that line first, so that the
// error line starts on a line of its own. Leaves standard error ready to write.
void beginErrorLine();
// printf-style formatting of any length (shared by acutPrintf and acrx_abort).
std::string formatv(const char* format, va_list args);
}  // namespace hostconsole
