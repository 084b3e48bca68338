// What --in-place needs beside cadhost's own atomic save: the backup of the original
// and the test of whether an earlier run left a drawing done.
#pragma once
#include <string>

#include "cadbatch/report_row.h"

namespace cadbatch {

// Keeps the file as path+suffix: a second name for the same file, so that the save
// that follows (which renames a new file into place) leaves the original untouched
// under it; a copy where the file system has no links. An earlier backup is replaced
// only when the new one is in place. False with a message.
bool keepBackup(const std::string& path, const std::string& suffix, std::string* error);

// Seconds since the epoch of the file's last change; false when it cannot be read.
bool modifiedAt(const std::string& path, double* seconds);

// Whether a drawing that a previous row lists can be skipped by --resume: the row is
// done, names the same result (the input itself when saved in place), and that result
// is newer than the input, or, in place, the run ended after the input last changed.
bool stillDone(const ReportRow& previous, const std::string& input, const std::string& result,
               bool inPlace);

}  // namespace cadbatch
