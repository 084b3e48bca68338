/*
 * Builds the closing text of a batch run from the report rows in one pass, then prints two tables:
 * drawings per outcome, and proxies per application with a TOTAL line. The per-application sums
 * live in a sorted map, which also gives the second table its order.
 */
#include "cadbatch/summary.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <map>

namespace cadbatch {
namespace {

struct Totals {
  long beforeEntities = 0, beforeObjects = 0, afterEntities = 0, afterObjects = 0;
  void add(const Totals& t) {
    beforeEntities += t.beforeEntities;
    beforeObjects += t.beforeObjects;
    afterEntities += t.afterEntities;
    afterObjects += t.afterObjects;
  }
};

// The attribute lets the compiler check the arguments against the pattern. It sits on a separate
// declaration because GCC does not take it in this place on a definition.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* pattern, ...) {
  char text[512];
  va_list args;
  va_start(args, pattern);
  std::vsnprintf(text, sizeof text, pattern, args);
  va_end(args);
  return text;
}

}  // namespace

std::string summaryTable(const std::vector<ReportRow>& rows, size_t notRun) {
  size_t perOutcome[kOutcomeCount] = {};
  std::map<std::string, Totals> perApplication;
  for (const ReportRow& row : rows) {
    // The outcome's number is the array index, so outcomes must run from 0 to kOutcomeCount - 1.
    ++perOutcome[static_cast<int>(row.outcome)];
    // An application found on one side only still gets an entry, with zeros on the other side.
    for (const auto& app : row.before) {
      perApplication[app.first].beforeEntities += app.second.entities;
      perApplication[app.first].beforeObjects += app.second.objects;
    }
    for (const auto& app : row.after) {
      perApplication[app.first].afterEntities += app.second.entities;
      perApplication[app.first].afterObjects += app.second.objects;
    }
  }

  std::string out = format("%-12s %9s\n", "outcome", "drawings");
  for (int i = 0; i < kOutcomeCount; ++i)
    out += format("%-12s %9zu\n", outcomeName(static_cast<Outcome>(i)), perOutcome[i]);
  if (notRun) out += format("%-12s %9zu\n", "not run", notRun);
  // Three rows and two drawings not run give a total of 5.
  out += format("%-12s %9zu\n", "total", rows.size() + notRun);

  // 11 is the length of "application"; a longer name widens the column for all lines.
  size_t width = 11;
  for (const auto& app : perApplication) width = std::max(width, app.first.size());
  int w = static_cast<int>(width);
  out += format("\n%-*s %15s %15s %15s %15s\n", w, "application", "entities before",
                "objects before", "entities after", "objects after");
  Totals total;
  auto line = [&](const std::string& name, const Totals& t) {
    out += format("%-*s %15ld %15ld %15ld %15ld\n", w, name.c_str(), t.beforeEntities,
                  t.beforeObjects, t.afterEntities, t.afterObjects);
  };
  for (const auto& app : perApplication) {
    line(app.first, app.second);
    total.add(app.second);
  }
  line("TOTAL", total);
  return out;
}

}  // namespace cadbatch
