/*
 * Converts a report row, and the proxy censuses in it, to and from JSON and CSV. The CSV form
 * holds each census as JSON text within one field, so both formats share the census functions. The
 * readers begin with a default row and fill it in, which leaves keys or columns that an older
 * report lacks at their defaults. On failure they set a message, and the row may be partly filled.
 */
#include "cadbatch/report_row.h"

#include <cmath>
#include <cstdlib>

namespace cadbatch {

// This order is also that of rowToCsv() and of the field numbers in rowFromCsvFields(), so the
// three change together. The first eight names double as the old header: a new column goes at the
// end, or old reports are no longer recognised.
const char* const kReportColumns[kReportColumnCount] = {
    "path",   "outcome", "exit",     "seconds", "before", "after",
    "result", "finished", "message", "signal",  "shard"};

namespace {

// The scale sets the decimals kept: with 1e3, 1.23456 becomes 1234.56, then 1235, then 1.235.
double rounded(double value, double scale) { return std::round(value * scale) / scale; }

// Takes the result of a find() as it is: a null pointer is no count. 2 passes, while -1 and 2.5 do
// not.
bool isCount(const hjson::Value* v) {
  return v && v->isNumber() && v->asNumber() >= 0 && v->asNumber() == std::floor(v->asNumber());
}

// Quotes a field only when it holds a comma, a quote or a line break, and doubles the quotes
// inside: a"b is written "a""b". splitCsv() in the report reader undoes this.
std::string csvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

std::string numberText(double value) {
  std::string text = hjson::writeCompact(hjson::Value::number(value));
  return text;
}

bool numberFromText(const std::string& text, double* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  *value = std::strtod(text.c_str(), &end);
  // The whole text has to be a number: 12x fails because parsing stops at the x. strtod also takes
  // "inf" and "nan", which the last test turns away.
  return end && *end == '\0' && std::isfinite(*value);
}

}  // namespace

hjson::Value censusToJson(const Census& census) {
  hjson::Value value = hjson::Value::object();
  for (const auto& app : census) {
    hjson::Value counts = hjson::Value::object();
    counts.set("entities", hjson::Value::number(static_cast<double>(app.second.entities)));
    counts.set("objects", hjson::Value::number(static_cast<double>(app.second.objects)));
    value.set(app.first, std::move(counts));
  }
  return value;
}

// Clears the census first and fills it as it goes, so after a false return it may hold the
// applications read before the bad one.
bool censusFromJson(const hjson::Value& value, Census* census) {
  if (!value.isObject()) return false;
  census->clear();
  for (const auto& app : value.members()) {
    const hjson::Value* entities = app.second.find("entities");
    const hjson::Value* objects = app.second.find("objects");
    if (!isCount(entities) || !isCount(objects)) return false;
    ProxyCount& count = (*census)[app.first];
    count.entities = static_cast<long>(entities->asNumber());
    count.objects = static_cast<long>(objects->asNumber());
  }
  return true;
}

bool parseCensusFile(const std::string& text, Census* read, bool* hasSaved, Census* saved,
                     std::string* error) {
  hjson::Value doc;
  if (!hjson::parse(text, &doc, error)) return false;
  const hjson::Value* readValue = doc.find("read");
  const hjson::Value* savedValue = doc.find("saved");
  if (!doc.isObject() || !readValue || !savedValue || !censusFromJson(*readValue, read)) {
    *error = "not a proxy census";
    return false;
  }
  *hasSaved = !savedValue->isNull();
  // The "saved" key has to be present, but may be null: there was no saved census then, and *saved
  // is left untouched.
  if (*hasSaved && !censusFromJson(*savedValue, saved)) {
    *error = "not a proxy census";
    return false;
  }
  return true;
}

hjson::Value rowToJson(const ReportRow& row) {
  hjson::Value value = hjson::Value::object();
  value.set("path", hjson::Value::string(row.path));
  value.set("outcome", hjson::Value::string(outcomeName(row.outcome)));
  value.set("exit", hjson::Value::number(row.exit));
  // Kept to the millisecond here and, for the finish time below, to the microsecond; rowToCsv()
  // rounds alike, so both formats carry the same values.
  value.set("seconds", hjson::Value::number(rounded(row.seconds, 1e3)));
  // Null means that no census was taken; a drawing counted and found without proxies gives an
  // empty object instead.
  value.set("before", row.hasBefore ? censusToJson(row.before) : hjson::Value::null());
  value.set("after", row.hasAfter ? censusToJson(row.after) : hjson::Value::null());
  value.set("result", hjson::Value::string(row.result));
  value.set("finished", hjson::Value::number(rounded(row.finished, 1e6)));
  value.set("message", hjson::Value::string(row.message));
  value.set("signal", hjson::Value::string(row.signal));
  value.set("shard", hjson::Value::string(row.shard));
  return value;
}

// Path, outcome, exit and seconds are required. The other keys may be missing, and a result,
// finish time or text of the wrong type is passed over rather than refused.
bool rowFromJson(const hjson::Value& value, ReportRow* row, std::string* error) {
  const hjson::Value* path = value.find("path");
  const hjson::Value* outcome = value.find("outcome");
  const hjson::Value* exit = value.find("exit");
  const hjson::Value* seconds = value.find("seconds");
  const hjson::Value* before = value.find("before");
  const hjson::Value* after = value.find("after");
  const hjson::Value* result = value.find("result");
  const hjson::Value* finished = value.find("finished");
  *row = ReportRow();
  if (!path || !path->isString() || !outcome ||
      !outcomeFromName(outcome->asString(), &row->outcome) || !exit || !exit->isNumber() ||
      !seconds || !seconds->isNumber()) {
    *error = "not a report row";
    return false;
  }
  row->path = path->asString();
  row->exit = static_cast<int>(exit->asNumber());
  row->seconds = seconds->asNumber();
  // A missing key and a null both mean no census, but a value that is there and is not a census
  // fails the row.
  row->hasBefore = before && !before->isNull();
  row->hasAfter = after && !after->isNull();
  if ((row->hasBefore && !censusFromJson(*before, &row->before)) ||
      (row->hasAfter && !censusFromJson(*after, &row->after))) {
    *error = "a row's proxies are not a census";
    return false;
  }
  if (result && result->isString()) row->result = result->asString();
  if (finished && finished->isNumber()) row->finished = finished->asNumber();
  // Rows written before these keys existed have none of them.
  const hjson::Value* message = value.find("message");
  const hjson::Value* signal = value.find("signal");
  const hjson::Value* shard = value.find("shard");
  if (message && message->isString()) row->message = message->asString();
  if (signal && signal->isString()) row->signal = signal->asString();
  if (shard && shard->isString()) row->shard = shard->asString();
  return true;
}

std::string rowToCsv(const ReportRow& row) {
  std::string line = csvField(row.path);
  line += "," + csvField(outcomeName(row.outcome));
  line += "," + std::to_string(row.exit);
  line += "," + numberText(rounded(row.seconds, 1e3));
  // An empty field stands for no census, which the reader tells apart from the empty object of a
  // drawing without proxies. Census text holds quotes as soon as it names an application, so
  // csvField() then quotes it.
  line += "," + (row.hasBefore ? csvField(hjson::writeCompact(censusToJson(row.before))) : "");
  line += "," + (row.hasAfter ? csvField(hjson::writeCompact(censusToJson(row.after))) : "");
  line += "," + csvField(row.result);
  line += "," + numberText(rounded(row.finished, 1e6));
  line += "," + csvField(row.message);
  line += "," + csvField(row.signal);
  line += "," + csvField(row.shard);
  return line;
}

bool rowFromCsvFields(const std::vector<std::string>& fields, ReportRow* row, std::string* error) {
  *row = ReportRow();
  double exit = 0;
  // The count is tested first: fields 1 to 3 here, and up to 7 below, are read only once there are
  // at least eight.
  if ((fields.size() != kReportColumnCount && fields.size() != kOldReportColumnCount) ||
      !outcomeFromName(fields[1], &row->outcome) ||
      !numberFromText(fields[2], &exit) || !numberFromText(fields[3], &row->seconds)) {
    *error = "not a report row";
    return false;
  }
  row->path = fields[0];
  row->exit = static_cast<int>(exit);
  // Fields 4 and 5 are before and after; an empty one leaves its flag false.
  for (int i = 0; i < 2; ++i) {
    const std::string& text = fields[4 + i];
    if (text.empty()) continue;
    hjson::Value value;
    Census* census = i == 0 ? &row->before : &row->after;
    if (!hjson::parse(text, &value, error) || !censusFromJson(value, census)) {
      *error = "a row's proxies are not a census";
      return false;
    }
    (i == 0 ? row->hasBefore : row->hasAfter) = true;
  }
  row->result = fields[6];
  // An empty finish time is allowed and stays 0, but text that is no number fails the row.
  if (!fields[7].empty() && !numberFromText(fields[7], &row->finished)) {
    *error = "not a report row";
    return false;
  }
  // A record of the old eight columns leaves these three texts empty.
  if (fields.size() == kReportColumnCount) {
    row->message = fields[8];
    row->signal = fields[9];
    row->shard = fields[10];
  }
  return true;
}

}  // namespace cadbatch
