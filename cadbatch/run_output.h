// What cadbatch says and writes for the run as a whole: its own messages on standard
// error, the lock of a log, and the reports, each failure or warning said once.
#pragma once
#include <string>
#include <vector>

#include "cadbatch/report_row.h"
#include "cadbatch/run_lock.h"
#include "cadbatch/summary.h"

namespace cadbatch {

// cadbatch's exit statuses: every drawing done; a bad command line or a run refused
// before anything ran; some drawing not done; stopped by Ctrl-C (or SIGTERM).
constexpr int kAllDone = 0;
constexpr int kBadRun = 1;
constexpr int kSomeFailed = 2;
constexpr int kInterrupted = 130;

// "cadbatch: MESSAGE" on standard error.
void complain(const std::string& message);

// Takes the lock of a log; false (with the message printed) when the run must not go on.
bool lockLog(RunLock* lock, const std::string& logPath);

// Writes a report (firstLine, when given, before its rows); says why it could not be,
// or that it may not survive a power loss.
bool writeReportSaying(const std::string& path, const std::vector<ReportRow>& rows,
                       const std::string& firstLine = std::string());
// The same for the HTML page of the rows.
bool writeHtmlReportSaying(const std::string& path, const std::vector<ReportRow>& rows,
                           const std::vector<std::string>& files, const SummaryOf& of);

}  // namespace cadbatch
