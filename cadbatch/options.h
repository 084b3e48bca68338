// The command line of cadbatch.
#pragma once
#include <string>
#include <vector>

namespace cadbatch {

struct Options {
  int jobs = 0;  // 0: one per core this process may use
  std::vector<std::string> loads, sets, faults;
  std::string script;
  std::string out;
  std::vector<std::string> reports;
  bool census = false;
  bool resume = false;
  int shardIndex = 0, shardCount = 1;
  double timeout = 0;  // seconds; 0: none
  bool inPlace = false;
  std::string backup;              // empty: no backup
  std::vector<std::string> merge;  // --merge-reports OUT IN...
  std::vector<std::string> inputs;
  std::string filesFrom;        // --files-from FILE ("-": standard input); empty: none
  bool filesFromNul = false;    // -0: the list is NUL-separated
  bool lenientScript = false;   // an unknown command is no failure
  bool retryFailed = false;     // with --resume: run again only the drawings not done
  std::string html;             // --html FILE.html; empty: none
  bool pictures = false;        // before and after pictures for the HTML report
};

// Parses the command line; prints help or a message. -1 to go on, else the exit
// status to end with (0 after --help, 1 for a bad command line).
int parseOptions(int argc, char** argv, Options* options);

}  // namespace cadbatch
