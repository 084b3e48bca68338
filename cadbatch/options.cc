/*
 * Declares the command line to CLI11, lets it fill the caller's Options, then checks the values
 * and combinations that the declarations do not cover. The result is an exit status for main to
 * return at once, or -1 when the program is to go on. The checks run in order and the first that
 * fails prints its message and ends the parse. A merge leaves before the checks that concern a
 * batch run.
 */
#include "cadbatch/options.h"

#include <CLI/CLI.hpp>
#include <cstdio>

#include "cadbatch/html_report.h"
#include "cadbatch/report_file.h"
#include "cadbatch/shard_coverage.h"

namespace cadbatch {

int parseOptions(int argc, char** argv, Options* o) {
  CLI::App app{
      "Runs cadhost on every drawing of a set, a process per drawing, "
      "and reports what each held and how its run ended."};
  app.set_help_flag("-h,--help", "Show this help and end");
  app.set_version_flag("--version", std::string("cadbatch ") + CADBATCH_VERSION,
                       "Show the version and end");
  app.footer(
      "Exit status: 0 every drawing done; 1 a bad command line, a set or run refused\n"
      "before anything ran (the check before the set, a --resume of another run), or a\n"
      "report that cannot be read or written; 2 some drawing not done (with\n"
      "--merge-reports: or a shard missing); 130 stopped by Ctrl-C or SIGTERM.\n"
      "\n"
      "Examples:\n"
      "  cadbatch --jobs 4 --load proxsweep --script clean.scr --timeout 600 \\\n"
      "      --out cleaned --report cleaned.csv project/\n"
      "  cadbatch --merge-reports all.csv shard-0.csv shard-1.csv shard-2.csv");
  std::string shard;
  app.add_option("--jobs,-j", o->jobs, "cadhost processes at once (default: one per core)");
  // One value for each use of the option. A vector option would otherwise go on taking bare
  // arguments, and in "--load proxsweep project/" the folder would become a second module instead
  // of an input.
  app.add_option("--load", o->loads, "a module every cadhost loads (repeatable)")
      ->allow_extra_args(false);
  app.add_option("--script", o->script, "the script every cadhost runs")->check(CLI::ExistingFile);
  app.add_option("--set", o->sets, "VAR=VALUE for every cadhost (repeatable)")
      ->allow_extra_args(false);
  app.add_option("--fault", o->faults, "a fault for every cadhost (repeatable)")
      ->allow_extra_args(false);
  app.add_option("--out", o->out, "the folder of results, transcripts and the run's log");
  app.add_option("--report", o->reports, "a report to write: FILE.csv or FILE.jsonl (repeatable)")
      ->allow_extra_args(false);
  app.add_flag("--census", o->census,
               "count the proxies only: no script, no module, nothing saved");
  app.add_flag("--resume", o->resume,
               "skip the drawings that the last run with this --out finished as done");
  app.add_flag("--retry-failed", o->retryFailed,
               "like --resume, but run again only the drawings whose last run was not done");
  app.add_flag("--lenient-script", o->lenientScript,
               "an unknown command in the script is passed over (default: the drawing is refused)");
  app.add_option("--shard", shard, "I/N: every N-th drawing of the sorted set from the I-th");
  app.add_option("--timeout", o->timeout, "seconds a cadhost may run before it is ended");
  app.add_flag("--in-place", o->inPlace, "save each drawing that is done over its input");
  app.add_option("--backup", o->backup, "with --in-place: keep the original as INPUT+SUFFIX");
  app.add_option("--html", o->html, "an HTML page of the report to write: FILE.html");
  app.add_flag("--pictures", o->pictures,
               "a picture of each drawing as read and as saved, beside its result");
  // At least two names, the report to write and one to read, with no upper limit: the bare
  // arguments that follow belong to this option, not to inputs.
  app.add_option("--merge-reports", o->merge, "OUT IN...: merge reports into one")->expected(2, -1);
  app.add_option("--files-from", o->filesFrom,
                 "drawings and folders listed in FILE, one a line (\"-\": standard input)");
  app.add_flag("-0", o->filesFromNul, "with --files-from: the list is NUL-separated");
  // Positional: takes the bare arguments that no option has claimed.
  app.add_option("inputs", o->inputs, "drawings and folders of drawings");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help and version arrive here as exceptions too. exit prints their text and gives 0; the
    // parser's various codes for real errors all become 1, the status the footer promises for a
    // bad command line.
    return app.exit(e) == 0 ? 0 : 1;
  }
  auto refuse = [](const std::string& message) {
    std::fprintf(stderr, "cadbatch: %s\n", message.c_str());
    return 1;
  };
  // A 0 is refused only when it was typed; without the option, a 0 left in the field passes and
  // the default applies.
  if (o->jobs < 0 || (app.count("--jobs") && o->jobs == 0))
    return refuse("--jobs needs a number of processes above 0");
  // Written as a negated range so that NaN, for which both comparisons are false, is refused along
  // with 0, negative numbers and anything from 1e9 up.
  if (app.count("--timeout") && !(o->timeout > 0 && o->timeout < 1e9))
    return refuse("--timeout needs seconds above 0");
  // parseShard fills the index and the count, which stay as they were when no shard is given.
  if (!shard.empty() && !parseShard(shard, &o->shardIndex, &o->shardCount))
    return refuse("--shard needs I/N with 0 <= I < N, not \"" + shard + "\"");
  if (app.count("--html") && !isHtmlReportName(o->html))
    return refuse("an HTML report is FILE.html: " + o->html);
  // Needs neither --out nor inputs, so this branch has to return before the checks below that
  // demand them.
  if (!o->merge.empty()) {
    if (!o->inputs.empty() || !o->out.empty() || o->pictures || !o->filesFrom.empty())
      return refuse("--merge-reports takes its files only (and --html)");
    // The first name, the report to be written, must pass the same test as those to be read.
    for (const std::string& path : o->merge)
      if (!isReportName(path)) return refuse("a report is FILE.csv or FILE.jsonl: " + path);
    return -1;
  }
  if (o->out.empty()) return refuse("--out DIR is needed");
  for (const std::string& path : o->reports)
    if (!isReportName(path)) return refuse("a report is FILE.csv or FILE.jsonl: " + path);
  if (o->filesFromNul && o->filesFrom.empty()) return refuse("-0 goes with --files-from");
  if (o->inputs.empty() && o->filesFrom.empty()) return refuse("no drawing or folder given");
  // A census is refused a script, a module or saving in place, and any other run must have a
  // script. An --in-place that gets past here therefore belongs to a run with a script.
  if (o->census) {
    if (!o->script.empty() || !o->loads.empty() || o->inPlace)
      return refuse("--census runs no script, loads no module and saves nothing");
  } else if (o->script.empty()) {
    return refuse("--script FILE is needed (or --census)");
  }
  if (!o->backup.empty() && !o->inPlace) return refuse("--backup goes with --in-place");
  // Retrying is a form of resuming: with both flags set, a test of resume alone covers either
  // option, and retryFailed tells them apart.
  if (o->retryFailed) o->resume = true;
  // The name must not be empty but the value may be: "A=" and "A=B=C" pass, "A" and "=B" do not.
  // An empty string has no "=", so the first test refuses it before its first character is looked
  // at.
  for (const std::string& set : o->sets)
    if (set.find('=') == std::string::npos || set[0] == '=')
      return refuse("--set needs VAR=VALUE, not \"" + set + "\"");
  return -1;
}

}  // namespace cadbatch
