/*
 * Builds the report page as one string in memory and then puts it in place through a file
 * replacement. writeHtmlReport tallies the rows, settles where each row's files lie, and calls the
 * page's sections in the order they appear: the first opens the document and its main element, the
 * last closes them and adds the script after the table it works on. The sections append to one
 * shared buffer, and the pictures inlined so far are counted against the page's limits. Paths,
 * messages, signals and application names go through text(), which escapes them; raw() is for
 * markup and numbers.
 */
#include "cadbatch/html_report.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cadbatch/html_assets.h"
#include "cadbatch/html_text.h"
#include "cadbatch/run_files.h"
#include "cadbatch/summary.h"
#include "fileio/file_replacement.h"

namespace fs = std::filesystem;

namespace cadbatch {

namespace {

// The length is compared first, as the subtraction below would wrap for a string shorter than the
// suffix.
bool endsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() &&
         s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// "rule broken" -> "o-rule-broken": the class that colours an outcome.
std::string outcomeClass(Outcome outcome) {
  std::string name = std::string("o-") + outcomeName(outcome);
  for (char& c : name)
    if (c == ' ') c = '-';
  return name;
}

std::string number(double value, const char* format) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string count(size_t value) { return std::to_string(value); }

// Entities and objects of all applications together, the number a census cell shows and sorts by.
long proxies(const Census& census) {
  long n = 0;
  for (const auto& app : census) n += app.second.entities + app.second.objects;
  return n;
}

// The error_code form does not throw, so a path that cannot be examined counts as no file.
bool isFile(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

bool readWhole(const std::string& path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  *text = buffer.str();
  return true;
}

class Page {
 public:
  Page(const std::string& folder, size_t rows) : mFolder(folder) {
    // Room to start with, not a limit: 100 rows reserve 92048 bytes, and inline pictures can make
    // the string grow past it.
    mOut.reserve(2048 + rows * 900);
  }

  void text(const std::string& s) { mOut += htmlEscaped(s); }
  void raw(const char* s) { mOut += s; }
  void raw(const std::string& s) { mOut += s; }
  void link(const std::string& file, const std::string& label) {
    mOut += "<a href=\"" + relativeLink(file, mFolder) + "\">" + htmlEscaped(label) + "</a>";
  }

  void head(size_t drawings);
  void counts(const RowTally& tally, size_t rows, size_t notRun);
  void proxyTable(const RowTally& tally, bool census);
  void notDone(const std::vector<ReportRow>& rows, const std::vector<std::string>& files);
  void drawings(const std::vector<ReportRow>& rows, const std::vector<std::string>& files);
  void tail();
  const std::string& html() const { return mOut; }

 private:
  void exitStatus(const ReportRow& row);
  void census(bool hasCensus, const Census& census);
  void runFiles(const ReportRow& row, const std::string& files);
  void picture(const std::string& path, const char* label, bool* inlined);

  std::string mFolder;
  std::string mOut;
  // Drawings with a picture inlined, and the bytes of those SVG files before encoding; both only
  // grow, and picture() checks them against the limits.
  size_t mPictureDrawings = 0, mPictureBytes = 0;
};

void Page::head(size_t drawings) {
  std::time_t now = std::time(nullptr);
  char when[64];
  std::tm utc{};
  gmtime_r(&now, &utc);
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M UTC", &utc);
  // The empty data: icon keeps a browser from asking for a favicon beside the page.
  raw("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<link rel=\"icon\" href=\"data:,\">\n<title>cadbatch report: ");
  raw(count(drawings) + " drawings</title>\n<style>");
  raw(kHtmlStyle);
  raw("</style>\n</head>\n<body>\n<header><h1>cadbatch report</h1><p>");
  raw(count(drawings) + " drawings &middot; written " + when + "</p></header>\n<main>\n");
}

void Page::counts(const RowTally& tally, size_t rows, size_t notRun) {
  raw("<section id=\"outcomes\"><h2>Outcomes</h2><div class=\"counts\">\n");
  // Relies on Outcome's values running from 0 without gaps, since i is both the enum value and the
  // index into perOutcome.
  for (int i = 0; i < kOutcomeCount; ++i) {
    Outcome outcome = static_cast<Outcome>(i);
    size_t n = tally.perOutcome[i];
    raw("<button type=\"button\" class=\"count " + outcomeClass(outcome) + (n ? "" : " zero") +
        "\" data-filter=\"" + outcomeName(outcome) + "\" aria-pressed=\"false\"><b>" + count(n) +
        "</b><span>" + outcomeName(outcome) + "</span></button>\n");
  }
  // A div without data-filter, as drawings not run have no row to show. The total below includes
  // them: 8 rows and 2 not run give 10, while the table's heading says 8.
  if (notRun)
    raw("<div class=\"count static\" id=\"not-run\"><b>" + count(notRun) +
        "</b><span>not run</span></div>\n");
  raw("<button type=\"button\" class=\"count\" data-filter=\"\" aria-pressed=\"true\" "
      "id=\"total\"><b>" +
      count(rows + notRun) + "</b><span>total</span></button>\n");
  raw("</div><p class=\"hint\">Click an outcome to show only its drawings below; "
      "click it again, or total, to show all.</p></section>\n");
}

// As the summary: with a census, the proxies as read only.
void Page::proxyTable(const RowTally& tally, bool census) {
  raw("<section><h2>Proxies by application</h2>\n<table id=\"proxies\"><thead><tr>"
      "<th>application</th>");
  raw(census ? "<th class=\"num\">entities</th><th class=\"num\">objects</th>"
             : "<th class=\"num\">entities before</th><th class=\"num\">objects before</th>"
               "<th class=\"num\">entities after</th><th class=\"num\">objects after</th>");
  raw("</tr></thead><tbody>\n");
  auto cell = [this](long n) { raw("<td class=\"num\">" + std::to_string(n) + "</td>"); };
  // Prints two or four numbers by the same census flag as the header, so the columns stay in step.
  auto line = [&](const char* cls, const std::string& name, const ProxyTotals& t) {
    raw(std::string("<tr") + cls + "><td>");
    text(name);
    raw("</td>");
    cell(t.beforeEntities);
    cell(t.beforeObjects);
    if (!census) {
      cell(t.afterEntities);
      cell(t.afterObjects);
    }
    raw("</tr>\n");
  };
  for (const auto& app : tally.perApplication) line("", app.first, app.second);
  line(" class=\"total\"", "TOTAL", tally.total);
  raw("</tbody></table>");
  if (!census && tally.keptAsRead)
    raw("<p class=\"hint\">After counts what each drawing holds now: the saved drawing, or, "
        "for the " +
        count(tally.keptAsRead) + " not saved, what they held as read.</p>");
  raw("</section>\n");
}

void Page::runFiles(const ReportRow& row, const std::string& files) {
  raw("<td class=\"files\">");
  // Links are made for files that exist while the report is being written; an empty prefix means
  // the row has no transcript or standard error to look for.
  if (isFile(row.result)) link(row.result, "result");
  if (!files.empty()) {
    if (isFile(files + kTranscript)) link(files + kTranscript, "transcript");
    if (isFile(files + kStderr)) link(files + kStderr, "stderr");
  }
  raw("</td>");
}

// The exit column, and the signal's name under it.
void Page::exitStatus(const ReportRow& row) {
  raw(std::to_string(row.exit));
  if (row.signal.empty()) return;
  raw("<span class=\"apps\">");
  text(row.signal);
  raw("</span>");
}

void Page::notDone(const std::vector<ReportRow>& rows, const std::vector<std::string>& files) {
  size_t failed = 0;
  for (const ReportRow& row : rows) failed += row.outcome != Outcome::kDone;
  raw("<section id=\"not-done\"><h2>Not done <span class=\"n\">" + count(failed) + " of " +
      count(rows.size()) + "</span></h2>\n");
  if (!failed) {
    raw("<p>Every drawing is done.</p></section>\n");
    return;
  }
  raw("<table id=\"failures\"><thead><tr><th>drawing</th><th>outcome</th>"
      "<th class=\"num\">exit</th><th>message</th><th>files</th></tr></thead><tbody>\n");
  for (size_t i = 0; i < rows.size(); ++i) {
    const ReportRow& row = rows[i];
    if (row.outcome == Outcome::kDone) continue;
    raw("<tr><td class=\"path\">");
    text(row.path);
    raw("</td><td><span class=\"badge " + outcomeClass(row.outcome) + "\">" +
        outcomeName(row.outcome) + "</span></td><td class=\"num\">");
    exitStatus(row);
    raw("</td><td class=\"message\">");
    text(row.message);
    raw("</td>");
    runFiles(row, files[i]);
    raw("</tr>\n");
  }
  raw("</tbody></table></section>\n");
}

void Page::census(bool hasCensus, const Census& census) {
  if (!hasCensus) {
    // The -1 sorts a drawing without a census below one whose census found 0 proxies.
    raw("<td class=\"num\" data-v=\"-1\"><span class=\"none\">&mdash;</span></td>");
    return;
  }
  long n = proxies(census);
  raw("<td class=\"num\" data-v=\"" + std::to_string(n) + "\">" + std::to_string(n));
  for (const auto& app : census) {
    raw("<span class=\"apps\">");
    text(app.first);
    raw(" " + std::to_string(app.second.entities) + " / " + std::to_string(app.second.objects) +
        "</span>");
  }
  raw("</td>");
}

// A picture of the drawing: inline (opening the full one) while the page's limits
// allow, else a link; an empty cell when cadhost drew none.
void Page::picture(const std::string& path, const char* label, bool* inlined) {
  std::string svg;
  if (!isFile(path)) {
    raw("<td class=\"pic\" data-v=\"0\"></td>");
    return;
  }
  raw("<td class=\"pic\" data-v=\"1\">");
  std::error_code ec;
  uintmax_t size = fs::file_size(path, ec);
  // The tests go from cheap to costly and stop at the first that fails: the size is used only if
  // it could be read, and the file is loaded only if both limits leave room. A picture that
  // exactly fills the byte limit still fits.
  bool fits = !ec && mPictureDrawings < kInlinePictureDrawings &&
              mPictureBytes + size <= kInlinePictureBytes && readWhole(path, &svg);
  if (fits) {
    mPictureBytes += svg.size();
    *inlined = true;
    raw("<a href=\"" + relativeLink(path, mFolder) + "\"><img alt=\"" + label +
        "\" loading=\"lazy\" src=\"data:image/svg+xml," + percentEncoded(svg, true) + "\"></a>");
  } else {
    link(path, label);
  }
  raw("</td>");
}

void Page::drawings(const std::vector<ReportRow>& rows, const std::vector<std::string>& files) {
  // The script addresses cells by column index, so these headers and the cells written below must
  // keep the same order. The first header is marked ascending because the script starts from that
  // state; the rows themselves are written in the order given.
  raw("<section><h2>Drawings <span class=\"n\" id=\"shown\">all " + count(rows.size()) +
      " drawings</span></h2>\n<table id=\"drawings\"><thead><tr>"
      "<th aria-sort=\"ascending\"><button type=\"button\">drawing</button></th>"
      "<th><button type=\"button\">outcome</button></th>"
      "<th class=\"num\"><button type=\"button\">exit</button></th>"
      "<th class=\"num\"><button type=\"button\">seconds</button></th>"
      "<th class=\"num\" title=\"entities / objects per application\"><button "
      "type=\"button\">proxies before</button></th>"
      "<th class=\"num\" title=\"entities / objects per application\"><button "
      "type=\"button\">proxies after</button></th>"
      "<th><button type=\"button\">message</button></th>"
      "<th><button type=\"button\">files</button></th>"
      "<th><button type=\"button\">before</button></th>"
      "<th><button type=\"button\">after</button></th></tr></thead><tbody>\n");
  for (size_t i = 0; i < rows.size(); ++i) {
    const ReportRow& row = rows[i];
    raw(std::string("<tr data-outcome=\"") + outcomeName(row.outcome) + "\"><td class=\"path\">");
    text(row.path);
    // Outcomes sort by their enum value, not by name.
    raw("</td><td data-v=\"" + std::to_string(static_cast<int>(row.outcome)) +
        "\"><span class=\"badge " + outcomeClass(row.outcome) + "\">" + outcomeName(row.outcome) +
        "</span></td><td class=\"num\" data-v=\"" + std::to_string(row.exit) + "\">");
    exitStatus(row);
    // Sorting uses six significant digits where two decimals are shown: 0.001 and 0.004 both read
    // 0.00 but still sort apart.
    raw("</td><td class=\"num\" data-v=\"" + number(row.seconds, "%.6g") + "\">" +
        number(row.seconds, "%.2f") + "</td>");
    census(row.hasBefore, row.before);
    census(row.hasAfter, row.after);
    raw("<td class=\"message\" title=\"");
    text(row.message);
    raw("\">");
    text(row.message);
    raw("</td>");
    runFiles(row, files[i]);
    bool inlined = false;
    // An empty prefix stays an empty path, which gives an empty cell; with the suffix appended it
    // would look for a file named by the suffix alone.
    picture(files[i].empty() ? std::string() : files[i] + kBeforePicture, "before", &inlined);
    picture(files[i].empty() ? std::string() : files[i] + kAfterPicture, "after", &inlined);
    // Counted once per drawing and after both pictures, so a drawing that got in under the limit
    // can have both inline.
    if (inlined) ++mPictureDrawings;
    raw("</tr>\n");
  }
  raw("</tbody></table></section>\n");
}

void Page::tail() {
  raw("</main>\n<footer>Pictures are inline for the first " + count(kInlinePictureDrawings) +
      " drawings that have them (" + count(kInlinePictureBytes >> 20) +
      " MiB of pictures at most); the others are linked. Click a picture to open it whole."
      "</footer>\n<script>");
  raw(kHtmlScript);
  raw("</script>\n</body>\n</html>\n");
}

}  // namespace

// Case counts: report.HTML is not taken as a report name.
bool isHtmlReportName(const std::string& path) { return endsWith(path, ".html"); }

bool keepsAfterPicture(const ReportRow& row) {
  // A drawing that broke a rule counts as saved here, like a done one; without an after census or
  // a result path there is no after picture to keep.
  bool saves = row.outcome == Outcome::kDone || row.outcome == Outcome::kRuleBroken;
  return saves && row.hasAfter && !row.result.empty();
}

std::string filesOfResult(const ReportRow& row) {
  // A result named x followed by kCensus gives x; any other is returned unchanged, an empty one
  // too.
  if (endsWith(row.result, kCensus))
    return row.result.substr(0, row.result.size() - std::strlen(kCensus));
  return row.result;
}

bool writeHtmlReport(const std::string& path, const std::vector<ReportRow>& rows,
                     const std::vector<std::string>& files, const SummaryOf& of,
                     std::string* error, std::string* warning) {
  std::vector<std::string> where(rows.size());
  // files may be shorter than rows or hold empty entries; the gaps are filled from the result's
  // name, so the sections can index where by row.
  for (size_t i = 0; i < rows.size(); ++i)
    where[i] = i < files.size() && !files[i].empty() ? files[i] : filesOfResult(rows[i]);
  RowTally tally = tallyRows(rows, of);
  // Links are relative to the report's folder: out/report.html gives out, a bare report.html gives
  // an empty string.
  Page page(fs::path(path).parent_path().string(), rows.size());
  page.head(rows.size() + of.notRun);
  page.counts(tally, rows.size(), of.notRun);
  page.proxyTable(tally, of.census);
  page.notDone(rows, where);
  page.drawings(rows, where);
  page.tail();

  fileio::FileReplacement file;
  std::string reason;
  // Stops at the first step that fails, with its reason; commit comes last, once the whole page is
  // written.
  if (!file.begin(path, &reason) || !file.write(page.html().data(), page.html().size(), &reason) ||
      !file.commit(&reason, warning)) {
    *error = "cannot write HTML report " + path + ": " + reason;
    return false;
  }
  if (warning && !warning->empty()) *warning = path + ": " + *warning;
  return true;
}

}  // namespace cadbatch
