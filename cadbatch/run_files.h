// The files a drawing's run writes beside its result under --out: RESULT+suffix.
#pragma once

namespace cadbatch {

constexpr const char* kTranscript = ".transcript";     // cadhost's standard output
constexpr const char* kStderr = ".stderr";             // its standard error
constexpr const char* kCensus = ".census";             // the proxy census
constexpr const char* kBeforePicture = ".before.svg";  // with --pictures: as read
constexpr const char* kAfterPicture = ".after.svg";    // as saved

}  // namespace cadbatch
