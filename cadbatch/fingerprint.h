// The fingerprint of a run: what makes its rows what they are (the script's bytes,
// the module files, --set, --fault, --in-place, --census and cadhost's version). It is
// the first row of the run's log, so that --resume can tell whether the log's rows
// were made the same way before it skips a drawing as done.
//
// The row: {"fingerprint": {"script": {"file", "sha256"} or null, "modules": [{"load",
// "file", "sha256"}...], "set": [...], "fault": [...], "inPlace": B, "census": B,
// "cadhost": "cadhost 1.0.0"}}.
#pragma once
#include <string>

#include "cadbatch/options.h"
#include "json/json.h"

namespace cadbatch {

// Digests the script and the file cadhost would load for each --load (found as
// cadhost finds it), and asks cadhost its version. False with a message.
bool runFingerprint(const Options& options, const std::string& cadhost, hjson::Value* fingerprint,
                    std::string* error);

// The log's row of a fingerprint, and back: false for a row that holds none.
hjson::Value fingerprintRow(const hjson::Value& fingerprint);
bool fingerprintOfRow(const hjson::Value& row, hjson::Value* fingerprint);

// What differs between the fingerprint of the log and that of this run, in words
// ("the script's content, --set"); empty when they agree. The script's and the
// modules' files count by their bytes (and a module by the file found), not by
// the name given.
std::string fingerprintChanges(const hjson::Value& logged, const hjson::Value& now);

}  // namespace cadbatch
