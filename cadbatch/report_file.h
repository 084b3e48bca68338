// Report files: CSV (a header of the columns, one record a drawing) or JSON Lines
// (one object a drawing), chosen by the file's extension.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "cadbatch/report_row.h"

namespace cadbatch {

// True for a name ending in ".csv" or ".jsonl".
bool isReportName(const std::string& path);

// Written as cadhost saves a drawing (fileio::FileReplacement): into a temporary of
// this process beside the file, synced and renamed over it; a symbolic link is
// written through. False with a message. A folder that could not be synced after the
// rename is a success, with *warning (when given) naming the file and saying so;
// else *warning is cleared. firstLine, when given, is a JSON Lines file's first line
// (the run's log: its fingerprint).
bool writeReport(const std::string& path, const std::vector<ReportRow>& rows, std::string* error,
                 std::string* warning = nullptr, const std::string& firstLine = std::string());

// Every row of a report. A damaged record is an error naming the file and record,
// except, with tolerateTornEnd, a last line cut short (a run that was killed while
// it appended to its log). A line of a run's fingerprint (a log's first) is no row:
// it is passed over, and kept in *fingerprint when that is given (null when none).
bool readReport(const std::string& path, std::vector<ReportRow>* rows, std::string* error,
                bool tolerateTornEnd = false, hjson::Value* fingerprint = nullptr);

// The run's own log under --out: a JSON Lines report appended a row at a time, as
// each drawing ends, so that a run ended by force still tells --resume what is done.
class RowLog {
 public:
  RowLog() = default;
  RowLog(const RowLog&) = delete;
  RowLog& operator=(const RowLog&) = delete;
  ~RowLog();
  bool open(const std::string& path, bool keep, std::string* error);
  void append(const ReportRow& row);

 private:
  std::FILE* mFile = nullptr;
};

}  // namespace cadbatch
