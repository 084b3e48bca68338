// The plain progress line, where standard error is no terminal: one at once, then
// one an interval, and the last at the end.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

#include "cadbatch/progress.h"

namespace {

TEST(Progress, PlainLinesAtTheStartAndTheEnd) {
  char* text = nullptr;
  size_t size = 0;
  std::FILE* stream = open_memstream(&text, &size);
  ASSERT_NE(stream, nullptr);
  {
    cadbatch::Progress progress(stream, 3, false, 1e6);
    progress.tick();
    progress.ended(false);
    progress.ended(true);
    progress.tick();  // the interval has not passed: no line
    progress.message("cadbatch: a message");
    progress.ended(false);
    progress.finish();
  }
  std::fclose(stream);
  std::string lines(text, size);
  std::free(text);
  EXPECT_TRUE(std::regex_match(lines, std::regex("cadbatch: 0/3 drawings, 0 failed, 0\\.0/s, "
                                                 "time left unknown\n"
                                                 "cadbatch: a message\n"
                                                 "cadbatch: 3/3 drawings, 1 failed, [0-9.]+/s, "
                                                 "[0-9]+:[0-9][0-9] in all\n")))
      << lines;
}

}  // namespace
