// The command line of cadhost.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace cadhost {

struct Options {
  bool help = false;
  bool helpFaults = false;
  bool version = false;
  bool stopAtViolation = false;  // end the run at the first contract violation
  bool strictFile = false;       // an unknown field of the drawing file is a refusal
  bool strictScript = false;     // an unknown command of the script ends the run
  std::string drawing;  // empty: a new drawing
  std::vector<std::string> loads;
  std::string script = "-";  // "-": standard input
  bool scriptGiven = false;  // false: at a terminal, an interactive session
  std::string save;
  std::string svg;
  std::string svgRead;  // the picture of the drawing as read; empty: none
  std::vector<std::pair<std::string, std::string>> sets;  // name, value
  std::vector<std::string> faults;
  std::string faultLog;     // empty: none written
  std::string proxyCensus;  // empty: none written
  int readThreads = 0;      // 1: the drawing is read on the main thread alone
};

extern const char* const kUsage;
// What --help prints: every option, the exit statuses, the environment variables and
// the default module folder.
std::string helpText();
// Every option the parser takes, flags and options with a value.
std::vector<std::string> knownOptions();

// False with a message for an unknown option, a missing value, an option given
// twice that may be given once, or a --set without "=".
bool parseCommandLine(int argc, const char* const* argv, Options* options, std::string* error);

}  // namespace cadhost
