// One row of the batch report: a drawing, how its run ended and the proxies it held
// before and after, as cadhost counted them.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "cadbatch/outcome.h"
#include "json/json.h"

namespace cadbatch {

struct ProxyCount {
  long entities = 0;
  long objects = 0;
};
inline bool operator==(const ProxyCount& a, const ProxyCount& b) {
  return a.entities == b.entities && a.objects == b.objects;
}
// By application, in byte order.
typedef std::map<std::string, ProxyCount> Census;

struct ReportRow {
  std::string path;  // the input, as found from the command line
  Outcome outcome = Outcome::kDone;
  int exit = 0;  // exit status, or minus the signal
  double seconds = 0;
  bool hasBefore = false, hasAfter = false;  // no census: the drawing was not read
  Census before, after;
  std::string result;   // the saved drawing (the census with --census); empty when none
  double finished = 0;  // seconds since the epoch when the run ended
  std::string message;  // why the drawing is not done (empty when it is)
  std::string signal;   // the name of the signal that ended cadhost ("SIGSEGV"), or empty
  std::string shard;    // "I/N" of a run with --shard; empty for a run over the whole set
};

// The columns of the report, in order; the CSV header is these names. A report
// written before the last three columns existed has the first eight only.
constexpr size_t kReportColumnCount = 11;
constexpr size_t kOldReportColumnCount = 8;
extern const char* const kReportColumns[kReportColumnCount];

// A census file of cadhost: {"read": CENSUS, "saved": CENSUS or null}. False with a
// message when the text is no such document.
bool parseCensusFile(const std::string& text, Census* read, bool* hasSaved, Census* saved,
                     std::string* error);

hjson::Value censusToJson(const Census& census);
bool censusFromJson(const hjson::Value& value, Census* census);

hjson::Value rowToJson(const ReportRow& row);
bool rowFromJson(const hjson::Value& value, ReportRow* row, std::string* error);

// A CSV record of the columns (before and after as one-line JSON), no line break.
std::string rowToCsv(const ReportRow& row);
// The fields of one CSV record in the columns' order (the old eight, or all).
bool rowFromCsvFields(const std::vector<std::string>& fields, ReportRow* row, std::string* error);

}  // namespace cadbatch
