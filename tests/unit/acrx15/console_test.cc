// The command-line stream at a terminal: the transcript and the screen's display
// get the same text, except what the user typed, which the screen shows already.
#include <gtest/gtest.h>

#include <string>

#include "acrx15/console.h"

namespace {

class RecordingDisplay : public hostconsole::Display {
 public:
  void show(const char* text, size_t length) override { shown.append(text, length); }
  void flush() override { ++flushes; }
  bool atLineStart() const override { return true; }
  void breakLine() override {}
  std::string shown;
  int flushes = 0;
};

TEST(ConsoleDisplay, ShowsAllButTheTypedEchoAndStopsWhenRemoved) {
  std::string transcript;
  RecordingDisplay display;
  hostconsole::capture(&transcript);
  hostconsole::setDisplay(&display, false);
  hostconsole::write("\nWord: ");
  hostconsole::writeTranscript("typed");
  hostconsole::write("\nDone");
  EXPECT_EQ(hostconsole::lastWritten(), 'e');
  hostconsole::writeTranscript("x");
  EXPECT_EQ(hostconsole::lastWritten(), 'x');
  hostconsole::flush();
  hostconsole::setDisplay(nullptr, false);
  hostconsole::write("\nafter");
  hostconsole::capture(nullptr);
  EXPECT_EQ(transcript, "\nWord: typed\nDonex\nafter");
  EXPECT_EQ(display.shown, "\nWord: \nDone");
  EXPECT_GE(display.flushes, 1);
}

}  // namespace
