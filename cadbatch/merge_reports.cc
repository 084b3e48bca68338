#include "cadbatch/merge_reports.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>

#include "cadbatch/report_file.h"
#include "cadbatch/run_output.h"
#include "cadbatch/shard_coverage.h"
#include "cadbatch/summary.h"

namespace fs = std::filesystem;

namespace cadbatch {

int mergeReports(const Options& options) {
  // Merged into a run's log: that log's run must not be writing it.
  RunLock lock;
  static const std::regex logName(R"(cadbatch(\.shard-\d+-of-\d+)?\.jsonl)");
  if (std::regex_match(fs::path(options.merge[0]).filename().string(), logName) &&
      !lockLog(&lock, options.merge[0]))
    return kBadRun;
  std::map<std::string, ReportRow> byPath;
  std::string error;
  for (size_t i = 1; i < options.merge.size(); ++i) {
    std::vector<ReportRow> rows;
    if (!readReport(options.merge[i], &rows, &error)) {
      complain(error);
      return kBadRun;
    }
    // A drawing in two reports (a shard run again): the row that ended last counts.
    for (ReportRow& row : rows) {
      auto placed = byPath.emplace(row.path, row);
      if (!placed.second && row.finished >= placed.first->second.finished)
        placed.first->second = std::move(row);
    }
  }
  std::vector<ReportRow> merged;
  for (auto& row : byPath) merged.push_back(std::move(row.second));
  SummaryOf of = summaryOfRows(merged);
  if (!writeReportSaying(options.merge[0], merged) ||
      (!options.html.empty() && !writeHtmlReportSaying(options.html, merged, {}, of)))
    return kBadRun;
  // A shard with no row: its drawings are not in the merge.
  std::vector<std::string> missing = missingShards(merged);
  for (const std::string& shard : missing)
    complain("warning: no row of shard " + shard + " is in the reports merged");
  std::fputs(summaryTable(merged, of).c_str(), stdout);
  std::fflush(stdout);
  if (!missing.empty()) return kSomeFailed;
  for (const ReportRow& row : merged)
    if (row.outcome != Outcome::kDone) return kSomeFailed;
  return kAllDone;
}

}  // namespace cadbatch
