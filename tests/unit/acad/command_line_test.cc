// cadhost's command line: what it takes and what it refuses.
#include <gtest/gtest.h>

#include <vector>

#include "cadhost/command_line.h"

namespace {

bool parse(std::vector<const char*> args, cadhost::Options* options, std::string* error) {
  args.insert(args.begin(), "cadhost");
  return cadhost::parseCommandLine(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(CommandLine, TakesEveryOptionInBothForms) {
  cadhost::Options o;
  std::string error;
  ASSERT_TRUE(parse({"--drawing", "d.json", "--load", "a", "--load=b", "--script=s.txt", "--save",
                     "out.json", "--svg", "out.svg", "--set", "CMDDIA=0", "--set=cvport=1",
                     "--fault", "close=5", "--set", "NAME=a=b"},
                    &o, &error))
      << error;
  EXPECT_EQ(o.drawing, "d.json");
  EXPECT_EQ(o.loads, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(o.script, "s.txt");
  EXPECT_TRUE(o.scriptGiven);
  EXPECT_EQ(o.save, "out.json");
  EXPECT_EQ(o.svg, "out.svg");
  ASSERT_EQ(o.sets.size(), 3u);
  EXPECT_EQ(o.sets[0], (std::pair<std::string, std::string>{"CMDDIA", "0"}));
  EXPECT_EQ(o.sets[1], (std::pair<std::string, std::string>{"cvport", "1"}));
  EXPECT_EQ(o.sets[2], (std::pair<std::string, std::string>{"NAME", "a=b"}));
  EXPECT_EQ(o.faults, (std::vector<std::string>{"close=5"}));
  EXPECT_FALSE(o.help || o.helpFaults);
}

TEST(CommandLine, DefaultsToStandardInputAndANewDrawing) {
  cadhost::Options o;
  std::string error;
  ASSERT_TRUE(parse({}, &o, &error));
  EXPECT_EQ(o.script, "-");
  EXPECT_FALSE(o.scriptGiven);
  EXPECT_TRUE(o.drawing.empty());
  EXPECT_TRUE(o.save.empty());
}

TEST(CommandLine, RefusesWhatItCannotRun) {
  struct Case {
    std::vector<const char*> args;
    const char* error;
  } cases[] = {
      {{"--frobnicate"}, "unknown option \"--frobnicate\""},
      {{"drawing.json"}, "unknown option \"drawing.json\""},
      {{"--drawing"}, "--drawing needs a value"},
      {{"--drawing", "a", "--drawing", "b"}, "--drawing given twice"},
      {{"--save", "a", "--save=b"}, "--save given twice"},
      {{"--script="}, "--script needs a file"},
      {{"--set", "CMDDIA"}, "--set needs VAR=VALUE, not \"CMDDIA\""},
      {{"--set", "=1"}, "--set needs VAR=VALUE, not \"=1\""},
      {{"--load="}, "--load needs a module"},
      {{"--fault"}, "--fault needs a value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    cadhost::Options o;
    std::string error;
    EXPECT_FALSE(parse(c.args, &o, &error));
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
