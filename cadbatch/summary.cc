/*
 * Turns report rows into the table printed at the end of a run. tallyRows counts outcomes and sums
 * proxies per application, and outside a census asks keptAsRead which counts stand as a row's
 * after; summaryTable lays the tally out as text and ends with the list of drawings not done. The
 * SummaryOf that both take decides how the rows are read, and summaryOfRows derives it from the
 * rows alone.
 */
#include "cadbatch/summary.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <map>

#include "cadbatch/not_done_list.h"

namespace cadbatch {
namespace {

// The attribute has the compiler check the arguments against the pattern; it sits on a declaration
// of its own because GCC refuses it in this place on a definition.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* pattern, ...) {
  char text[512];
  va_list args;
  va_start(args, pattern);
  std::vsnprintf(text, sizeof text, pattern, args);
  va_end(args);
  return text;
}

// Whether the row's after counts are what the drawing held as read because nothing
// was saved over it (a row of an older report may have no after at all).
bool keptAsRead(const ReportRow& row, bool inPlace) {
  if (!row.hasBefore) return false;
  if (!row.hasAfter || row.result.empty()) return true;
  // In place, the input of a rule broken drawing was not saved over, so its before counts stand;
  // under --out the saved result is kept and its own after counts do.
  if (row.outcome == Outcome::kRuleBroken) return inPlace;
  return row.outcome != Outcome::kDone;
}

}  // namespace

SummaryOf summaryOfRows(const std::vector<ReportRow>& rows) {
  SummaryOf of;
  bool anyRead = false, anyAfter = false;
  for (const ReportRow& row : rows) {
    anyRead = anyRead || row.hasBefore;
    anyAfter = anyAfter || row.hasAfter;
    of.inPlace = of.inPlace || (row.outcome == Outcome::kDone && row.result == row.path);
  }
  // Rows of which none was read do not make a census. notRun stays 0, since rows cannot tell of
  // drawings they lack.
  of.census = anyRead && !anyAfter;
  return of;
}

void ProxyTotals::add(const ProxyTotals& t) {
  beforeEntities += t.beforeEntities;
  beforeObjects += t.beforeObjects;
  afterEntities += t.afterEntities;
  afterObjects += t.afterObjects;
}

RowTally tallyRows(const std::vector<ReportRow>& rows, const SummaryOf& of) {
  RowTally tally;
  for (const ReportRow& row : rows) {
    ++tally.perOutcome[static_cast<int>(row.outcome)];
    for (const auto& app : row.before) {
      // Looking an application up adds it at zero, so one found on one side only still gets its
      // line: 3 entities before and none after shows as 3 and 0.
      tally.perApplication[app.first].beforeEntities += app.second.entities;
      tally.perApplication[app.first].beforeObjects += app.second.objects;
    }
    if (of.census) continue;
    bool asRead = keptAsRead(row, of.inPlace);
    if (asRead) ++tally.keptAsRead;
    for (const auto& app : asRead ? row.before : row.after) {
      tally.perApplication[app.first].afterEntities += app.second.entities;
      tally.perApplication[app.first].afterObjects += app.second.objects;
    }
  }
  for (const auto& app : tally.perApplication) tally.total.add(app.second);
  return tally;
}

std::string summaryTable(const std::vector<ReportRow>& rows, const SummaryOf& of) {
  RowTally tally = tallyRows(rows, of);
  const size_t* perOutcome = tally.perOutcome;
  const size_t kept = tally.keptAsRead;

  std::string out = format("%-12s %9s\n", "outcome", "drawings");
  for (int i = 0; i < kOutcomeCount; ++i)
    out += format("%-12s %9zu\n", outcomeName(static_cast<Outcome>(i)), perOutcome[i]);
  if (of.notRun) out += format("%-12s %9zu\n", "not run", of.notRun);
  out += format("%-12s %9zu\n", "total", rows.size() + of.notRun);

  // 11 is the length of "application", so the heading fits even when the names are shorter.
  size_t width = 11;
  for (const auto& app : tally.perApplication) width = std::max(width, app.first.size());
  int w = static_cast<int>(width);
  if (of.census)
    out += format("\n%-*s %15s %15s\n", w, "application", "entities", "objects");
  else
    out += format("\n%-*s %15s %15s %15s %15s\n", w, "application", "entities before",
                  "objects before", "entities after", "objects after");
  auto line = [&](const std::string& name, const ProxyTotals& t) {
    if (of.census)
      out += format("%-*s %15ld %15ld\n", w, name.c_str(), t.beforeEntities, t.beforeObjects);
    else
      out += format("%-*s %15ld %15ld %15ld %15ld\n", w, name.c_str(), t.beforeEntities,
                    t.beforeObjects, t.afterEntities, t.afterObjects);
  };
  for (const auto& app : tally.perApplication) line(app.first, app.second);
  line("TOTAL", tally.total);
  if (kept)
    out += format("After: %zu drawing%s not saved count%s the proxies %s still hold%s.\n", kept,
                  kept == 1 ? "" : "s", kept == 1 ? "s" : "", kept == 1 ? "it" : "they",
                  kept == 1 ? "s" : "");
  out += notDoneList(rows);
  return out;
}

}  // namespace cadbatch
