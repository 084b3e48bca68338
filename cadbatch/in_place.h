// What --in-place needs beside cadhost's own atomic save: the backup of the original
// and the test of whether an earlier run left a drawing done.
#pragma once
#include <string>

#include "cadbatch/report_row.h"

namespace cadbatch {

// Keeps the bytes of the file that the save will replace (path, or the file its
// symbolic links lead to) beside that file, as TARGET+suffix; when that name is
// taken, as the next free numbered name (TARGET+suffix.N, one above the highest
// number there), as `cp --backup=numbered` does. An existing backup is never
// replaced: a name is taken only where nothing is (a second link to the file, so
// that the save, which renames a new file into place, leaves the original under it;
// a copy where the file system has no links). When the newest backup already holds
// the file's bytes, none is made. *kept names the backup that holds them. False with
// a message.
bool keepBackup(const std::string& path, const std::string& suffix, std::string* kept,
                std::string* error);

// True when the two files hold the same bytes; false also when either cannot be read.
bool sameBytes(const std::string& a, const std::string& b);

// Seconds since the epoch of the file's last change; false when it cannot be read.
bool modifiedAt(const std::string& path, double* seconds);

// Whether a drawing that a previous row lists can be skipped by --resume: the row is
// done, names the same result (the input itself when saved in place), and that result
// is newer than the input, or, in place, the run ended after the input last changed.
bool stillDone(const ReportRow& previous, const std::string& input, const std::string& result,
               bool inPlace);

}  // namespace cadbatch
