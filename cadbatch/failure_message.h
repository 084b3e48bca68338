// Why a drawing is not done, in one line for its row: read from what cadhost wrote
// (its standard error, its transcript) and from how the process ended.
#pragma once
#include <string>

#include "cadbatch/outcome.h"

namespace cadbatch {

// "SIGSEGV" for a process ended by a signal; empty for one that exited.
std::string signalName(int waitStatus);

// The first line of cadhost's standard error that is not a warning, without the
// leading "cadhost: "; empty when there is none.
std::string firstErrorLine(const std::string& errors);

// The last line of the text that holds more than blanks; empty when none does.
std::string lastNonEmptyLine(const std::string& text);

// What the row's message says: empty for a drawing done; the abort's last transcript
// line; a crash's signal (or, for an exit status cadhost never gives, its first error
// line, else that status); "timed out after S s"; else the first error line.
std::string failureMessage(Outcome outcome, int waitStatus, double timeoutSeconds,
                           const std::string& errors, const std::string& transcript);

// The same from the files of the run. Of the standard error only what lies past
// errorsFrom is read (a second cadhost appends to the first one's); of the
// transcript only its end.
std::string failureMessageFromFiles(Outcome outcome, int waitStatus, double timeoutSeconds,
                                    const std::string& errorsPath, long errorsFrom,
                                    const std::string& transcriptPath);

}  // namespace cadbatch
