// cadhost's command line: what it takes and what it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "cadhost/command_line.h"

namespace {

// Runs argument lists through cadhost's parser and checks the options it fills in or the exact
// error text it gives. parse takes its list by value and puts a program name in front, as argv has
// one, so the tests write only the arguments themselves and their own lists stay unchanged. Each
// parse starts from a fresh Options and error string, so no result carries over. The help test
// parses nothing: it holds the help text against the list of known options, in both directions.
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
  // --load may be repeated, unlike --drawing or --save, and the modules keep the order of the
  // command line.
  EXPECT_EQ(o.loads, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(o.script, "s.txt");
  EXPECT_TRUE(o.scriptGiven);
  EXPECT_EQ(o.save, "out.json");
  EXPECT_EQ(o.svg, "out.svg");
  ASSERT_EQ(o.sets.size(), 3u);
  EXPECT_EQ(o.sets[0], (std::pair<std::string, std::string>{"CMDDIA", "0"}));
  // The variable's name keeps the case it was typed in.
  EXPECT_EQ(o.sets[1], (std::pair<std::string, std::string>{"cvport", "1"}));
  // Only the first equals sign splits name from value, so a value may hold more of them:
  // "NAME=a=b" gives NAME and "a=b".
  EXPECT_EQ(o.sets[2], (std::pair<std::string, std::string>{"NAME", "a=b"}));
  EXPECT_EQ(o.faults, (std::vector<std::string>{"close=5"}));
  EXPECT_FALSE(o.help || o.helpFaults);
}

TEST(CommandLine, DefaultsToStandardInputAndANewDrawing) {
  cadhost::Options o;
  std::string error;
  ASSERT_TRUE(parse({}, &o, &error));
  EXPECT_EQ(o.script, "-");
  // script already holds "-" with no option given, so scriptGiven is what tells the default from a
  // choice.
  EXPECT_FALSE(o.scriptGiven);
  EXPECT_TRUE(o.drawing.empty());
  EXPECT_TRUE(o.save.empty());
}

// An option with nothing after it "needs a value", while an empty one such as "--load=" gets a
// message of its own. A second use is noticed even when the two are written in different forms.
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
      {{"--read-threads", "2"},
       "--read-threads takes 0 (the default reading) or 1 (the main thread alone), not \"2\""},
      {{"--read-threads="},
       "--read-threads takes 0 (the default reading) or 1 (the main thread alone), not \"\""},
      {{"--read-threads", "1", "--read-threads=0"}, "--read-threads given twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    cadhost::Options o;
    std::string error;
    EXPECT_FALSE(parse(c.args, &o, &error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(CommandLine, TakesTheFlags) {
  cadhost::Options o;
  std::string error;
  EXPECT_FALSE(o.strictScript);
  // Checked before parsing, so that the 1 below can only come from the option.
  EXPECT_EQ(o.readThreads, 0);
  ASSERT_TRUE(parse({"--version", "--stop-at-violation", "--strict-file", "--fault-log", "f.txt",
                     "--proxy-census=c.json", "-h", "--help-faults", "--strict-script",
                     "--read-threads=1"},
                    &o, &error))
      << error;
  EXPECT_TRUE(o.version && o.stopAtViolation && o.strictFile && o.help && o.helpFaults &&
              o.strictScript);
  EXPECT_EQ(o.readThreads, 1);
  EXPECT_EQ(o.faultLog, "f.txt");
  EXPECT_EQ(o.proxyCensus, "c.json");
}

// --help names every option the parser takes, and takes every option it names.
TEST(CommandLine, HelpListsEveryOption) {
  const std::string help = cadhost::helpText();
  for (const std::string& option : cadhost::knownOptions()) {
    SCOPED_TRACE(option);
    // The blank before and the blank or comma after keep a longer option from standing in for a
    // shorter one: "--fault-log" does not count as "--fault".
    EXPECT_TRUE(help.find(" " + option + " ") != std::string::npos ||
                help.find(" " + option + ",") != std::string::npos);
  }
  std::vector<std::string> known = cadhost::knownOptions();
  for (size_t at = help.find(" --"); at != std::string::npos; at = help.find(" --", at + 1)) {
    // at is the blank before the dashes, so the name starts at at + 1: " --save=" gives "--save".
    // With no delimiter left, end is npos and substr takes the rest of the text.
    size_t end = help.find_first_of(" ,=)\n", at + 1);
    std::string option = help.substr(at + 1, end - at - 1);
    SCOPED_TRACE(option);
    EXPECT_NE(std::find(known.begin(), known.end(), option), known.end());
  }
  for (const char* part : {"Exit status:", "CADHOST_MODULE_PATH", "CADHOST_KEEP_MAPPED",
                           "never in the current folder"})
    EXPECT_NE(help.find(part), std::string::npos) << part;
}

}  // namespace
