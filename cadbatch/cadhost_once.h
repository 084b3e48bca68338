// One cadhost run apart from the set's pool (the check before the set, cadhost's
// version): its output taken whole from files in a scratch folder that is removed
// after, whatever the run did.
#pragma once
#include <string>
#include <vector>

namespace cadbatch {

struct CadhostOnce {
  int waitStatus = 0;
  bool timedOut = false;     // ended because it ran longer than the time given
  bool interrupted = false;  // a Ctrl-C or SIGTERM came, and the run was ended
  std::string out, err;      // standard output and standard error
};

// argv[0] is cadhost's path; timeout in seconds, 0 for none. False with a message
// when the run could not be made (no scratch folder, no process).
bool runCadhostOnce(const std::vector<std::string>& argv, double timeout, CadhostOnce* result,
                    std::string* error);

// What a run that did not end with 0 said, as a row's message says it
// (failure_message.h): the refusal, the abort's last line, the signal, the time-out.
std::string whatCadhostSaid(const CadhostOnce& run, double timeout);

}  // namespace cadbatch
