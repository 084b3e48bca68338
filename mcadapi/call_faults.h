// Faults on demand for this module's calls: OPERATION[:COMPONENT][#N]=STATUS.
#pragma once
#include <string>

#include "mcadapi.h"

namespace mcadapi {

// What an armed fault asks of one call.
struct CallFault {
  enum Action {
    kNone,     // no fault: the call runs as usual
    kFail,     // return status at once; out-arguments stay as passed
    kSucceed,  // run the call; when it succeeds, return status instead of 0
    kNull,     // give no pointer (null, count 0) and return 0
  };
  Action action = kNone;
  AmiStatus status = 0;

  // The status to return from a call that ran and gave result.
  AmiStatus finish(AmiStatus result) const { return action == kSucceed && result == 0 ? status : result; }
};

// The fault that fires for operation on the component named target.
CallFault callFault(const char* operation, const std::string& target);

}  // namespace mcadapi
