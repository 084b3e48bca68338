// The files a drawing's run writes beside its result under --out: RESULT+suffix.
#pragma once
#include <string>

#include "cadbatch/saved_result.h"

namespace cadbatch {

constexpr const char* kTranscript = ".transcript";     // cadhost's standard output
constexpr const char* kStderr = ".stderr";             // its standard error
constexpr const char* kCensus = ".census";             // the proxy census
constexpr const char* kBeforePicture = ".before.svg";  // with --pictures: as read
constexpr const char* kAfterPicture = ".after.svg";    // as saved

// Adds "cadbatch: MESSAGE" as a line of its own to a drawing's transcript or errors.
void appendNote(const std::string& path, const std::string& message);

// The size of a file in bytes; 0 when it cannot be had.
long fileSize(const std::string& path);

// The drawing's counts as cadhost wrote them; none when it never read the drawing.
CensusFile readCensus(const std::string& path);

}  // namespace cadbatch
