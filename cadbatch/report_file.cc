/*
 * Turns report rows into CSV or JSON Lines text and back; a path that does not end in .csv is
 * handled as JSON Lines. writeReport() builds the whole text in memory and replaces the file with
 * it, while RowLog adds a line at a time to a file it keeps open. readReport() reads either kind
 * and adds to the caller's rows, so those read before an error stay there.
 */
#include "cadbatch/report_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "cadbatch/fingerprint.h"
#include "fileio/file_replacement.h"

namespace cadbatch {
namespace {

bool endsWith(const std::string& s, const char* suffix) {
  size_t n = std::strlen(suffix);
  return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

bool isCsv(const std::string& path) { return endsWith(path, ".csv"); }

// The records of a CSV text, each a list of fields; quoted fields may hold commas,
// quotes (doubled) and line breaks.
bool splitCsv(const std::string& text, std::vector<std::vector<std::string>>* records) {
  std::vector<std::string> fields;
  std::string field;
  // any tells a record with one empty field from a blank line: a quote, a comma or a character
  // sets it, so a line of just "" is kept and a blank one is dropped.
  bool quoted = false, any = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quoted) {
      // Must come before the test for a closing quote: in "a""b" the first inner quote adds one
      // quote and skips the second, which gives a"b.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field.push_back('"');
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field.push_back(c);
      }
      continue;
    }
    if (c == '"') {
      quoted = true;
      any = true;
    } else if (c == ',') {
      fields.push_back(std::move(field));
      // A moved-from string has no specified content, so it is cleared before the next field is
      // gathered.
      field.clear();
      any = true;
    } else if (c == '\n' || c == '\r') {
      // CR LF is one line end, so the LF is skipped; a CR alone ends a record too.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      if (any || !field.empty()) {
        fields.push_back(std::move(field));
        records->push_back(std::move(fields));
      }
      fields.clear();
      field.clear();
      any = false;
    } else {
      field.push_back(c);
      any = true;
    }
  }
  // The text ended inside quotes, so its last record cannot be told from a cut one.
  if (quoted) return false;
  // The last record may lack a line break.
  if (any || !field.empty()) {
    fields.push_back(std::move(field));
    records->push_back(std::move(fields));
  }
  return true;
}

std::string headerLine() {
  std::string line;
  for (const char* column : kReportColumns) {
    if (!line.empty()) line.push_back(',');
    line += column;
  }
  return line;
}

}  // namespace

bool isReportName(const std::string& path) { return isCsv(path) || endsWith(path, ".jsonl"); }

bool writeReport(const std::string& path, const std::vector<ReportRow>& rows, std::string* error,
                 std::string* warning, const std::string& firstLine) {
  std::string text;
  if (isCsv(path)) {
    text = headerLine() + "\n";
    for (const ReportRow& row : rows) text += rowToCsv(row) + "\n";
  } else {
    if (!firstLine.empty()) text = firstLine + "\n";
    for (const ReportRow& row : rows) text += hjson::writeCompact(rowToJson(row)) + "\n";
  }
  fileio::FileReplacement file;
  std::string reason;
  // The chain stops at the first step that fails, with that step's reason kept for the message.
  if (!file.begin(path, &reason) || !file.write(text.data(), text.size(), &reason) ||
      !file.commit(&reason, warning)) {
    *error = "report " + path + " " + reason;
    return false;
  }
  if (warning && !warning->empty()) *warning = path + ": " + *warning;
  return true;
}

bool readReport(const std::string& path, std::vector<ReportRow>* rows, std::string* error,
                bool tolerateTornEnd, hjson::Value* fingerprint) {
  if (fingerprint) *fingerprint = hjson::Value::null();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot read report " + path + ": " + std::strerror(errno);
    return false;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::string text = buffer.str();
  std::string why;
  if (isCsv(path)) {
    std::vector<std::vector<std::string>> records;
    if (!splitCsv(text, &records)) {
      *error = path + ": a quoted field does not end";
      return false;
    }
    if (records.empty()) return true;
    std::vector<std::string> header(std::begin(kReportColumns), std::end(kReportColumns));
    // The old header is the first eight names of the present one, so both are checked from one
    // table.
    std::vector<std::string> oldHeader(header.begin(), header.begin() + kOldReportColumnCount);
    if (records[0] != header && records[0] != oldHeader) {
      *error = path + ": record 1: not the header of a report";
      return false;
    }
    // Record 0 is the header and messages count from 1, so the first row is called record 2. Blank
    // lines are not counted, so this can differ from the line number in an editor.
    for (size_t i = 1; i < records.size(); ++i) {
      ReportRow row;
      // Each record has the header's columns, not those of the other kind.
      if (records[i].size() != records[0].size()) {
        *error = path + ": record " + std::to_string(i + 1) + ": " +
                 std::to_string(records[i].size()) + " fields, the header has " +
                 std::to_string(records[0].size());
        return false;
      }
      if (!rowFromCsvFields(records[i], &row, &why)) {
        *error = path + ": record " + std::to_string(i + 1) + ": " + why;
        return false;
      }
      rows->push_back(std::move(row));
    }
    return true;
  }
  size_t start = 0;
  int lineNumber = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // True only for a final line without a line break. RowLog writes the break as the end of each
    // line, so a line cut short by a kill is found here.
    bool last = end == std::string::npos;
    std::string line = text.substr(start, last ? std::string::npos : end - start);
    start = last ? text.size() : end + 1;
    ++lineNumber;
    if (line.empty()) continue;
    hjson::Value value, found;
    ReportRow row;
    bool parsed = hjson::parse(line, &value, &why);
    if (parsed && fingerprintOfRow(value, &found)) {
      // The first fingerprint is the one kept; later ones are passed over like it, without
      // becoming rows.
      if (fingerprint && fingerprint->isNull()) *fingerprint = std::move(found);
      continue;
    }
    // A last line without its break still counts when it holds a whole row; only one that cannot
    // be read is dropped, and the rows before it stand.
    if (!parsed || !rowFromJson(value, &row, &why)) {
      if (tolerateTornEnd && last) break;
      *error = path + ": line " + std::to_string(lineNumber) + ": " + why;
      return false;
    }
    rows->push_back(std::move(row));
  }
  return true;
}

RowLog::~RowLog() {
  if (mFile) std::fclose(mFile);
}

bool RowLog::open(const std::string& path, bool keep, std::string* error) {
  // With keep, new rows go after those in the file; without it the file is emptied at once.
  mFile = std::fopen(path.c_str(), keep ? "ab" : "wb");
  if (!mFile) {
    *error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

void RowLog::append(const ReportRow& row) {
  std::string line = hjson::writeCompact(rowToJson(row)) + "\n";
  std::fwrite(line.data(), 1, line.size(), mFile);
  // Hands the line to the system now, so that it outlives this process if that is killed before
  // the next row.
  std::fflush(mFile);
}

}  // namespace cadbatch
