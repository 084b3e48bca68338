/*
 * Wraps the lock and the two report writers so that their messages reach standard error through
 * complain and the caller is left with one bool: false when the step failed, true when it worked,
 * perhaps after a warning.
 */
#include "cadbatch/run_output.h"

#include <cstdio>

#include "cadbatch/html_report.h"
#include "cadbatch/report_file.h"

namespace cadbatch {

void complain(const std::string& message) {
  std::fprintf(stderr, "cadbatch: %s\n", message.c_str());
}

bool lockLog(RunLock* lock, const std::string& logPath) {
  std::string message;
  // Without flock the run only warns and goes on; a held lock and a lock file that cannot be made
  // both refuse it through the default.
  switch (lock->take(lockPathOf(logPath), &message)) {
    case RunLock::Taken::kYes: return true;
    case RunLock::Taken::kUnsupported: complain("warning: " + message); return true;
    default: complain(message); return false;
  }
}

bool writeReportSaying(const std::string& path, const std::vector<ReportRow>& rows,
                       const std::string& firstLine) {
  std::string error, warning;
  if (!writeReport(path, rows, &error, &warning, firstLine)) {
    complain(error);
    return false;
  }
  if (!warning.empty()) complain("warning: " + warning);
  return true;
}

bool writeHtmlReportSaying(const std::string& path, const std::vector<ReportRow>& rows,
                           const std::vector<std::string>& files, const SummaryOf& of) {
  std::string error, warning;
  if (!writeHtmlReport(path, rows, files, of, &error, &warning)) {
    complain(error);
    return false;
  }
  if (!warning.empty()) complain("warning: " + warning);
  return true;
}

}  // namespace cadbatch
