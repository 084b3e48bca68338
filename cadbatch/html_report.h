// The HTML report: one page with everything inline (style, script, small
// pictures), to be opened from file:// beside the run's results.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "cadbatch/report_row.h"
#include "cadbatch/summary.h"

namespace cadbatch {

// Pictures are inline for the first drawings only, and up to a size in all; the
// rest are links, so that a page of a large set stays quick to open.
constexpr size_t kInlinePictureDrawings = 200;
constexpr size_t kInlinePictureBytes = 16u << 20;

// True for a name ending in ".html".
bool isHtmlReportName(const std::string& path);

// True when the run saved the drawing: only then does it keep an after picture.
bool keepsAfterPicture(const ReportRow& row);

// Where a report's row keeps its run's files, read back from its result (the
// census's name without ".census"); empty when the row has no result.
std::string filesOfResult(const ReportRow& row);

// The page of rows (in the report's order), counted as the summary counts them (of:
// the drawings without a row, a census, in place), written as a report is
// (writeReport: through links, a folder that could not be synced a *warning); false
// with a message. files[i] is where the files of row i's run lie (FILES.transcript,
// FILES.stderr, the pictures): empty, or files itself empty, reads it back from the
// result (filesOfResult). Only files that exist are linked.
bool writeHtmlReport(const std::string& path, const std::vector<ReportRow>& rows,
                     const std::vector<std::string>& files, const SummaryOf& of,
                     std::string* error, std::string* warning = nullptr);

}  // namespace cadbatch
