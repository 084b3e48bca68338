// Our own parser rather than CLI11: CLI11 words every refusal its own way ("1 required
// TEXT missing", "At Most 1 required but received 2", "The following argument was not
// expected") with its own exit statuses, and tells which option failed only inside
// that text; keeping cadhost's messages would take a layer as large as this parser.
#include "cadhost/command_line.h"

#include <cstring>
#include <iterator>

#include "acad/module_loader.h"

namespace cadhost {

// Only the common options are listed here; helpText puts this in front of the full list. Both are
// written by hand, so a new option does not show up in either by being added to the tables below.
const char* const kUsage =
    "usage: cadhost [--drawing FILE] [--load MODULE]... [--script FILE] [--save FILE] "
    "[--svg FILE] [--set VAR=VALUE]... [--fault FAULT]... | --help-faults | --help";

namespace {

// Options that take no value. The parser does not read this table: it compares each flag in an if
// of its own, so a new flag needs both, the entry for knownOptions and the if to be accepted.
const char* const kFlags[] = {"--help", "-h", "--help-faults", "--version",
                              "--stop-at-violation", "--strict-file", "--strict-script"};
// Options that take a value. The parser accepts a name by this table and then picks its branch,
// the last of which takes whatever is left as a --fault; a name added here without a branch of its
// own would have its value stored as a fault.
const char* const kWithValue[] = {"--drawing", "--load",      "--script",
                                  "--save",    "--svg",       "--set",
                                  "--fault",   "--fault-log", "--proxy-census",
                                  "--read-threads", "--svg-read"};

// Stores the value of an option that names a file and may be given once. On a refusal neither
// *target nor *given changes. An empty value, as from "--save=", is refused, so the command line
// never puts an empty file name into the options.
bool setOnce(const std::string& option, const std::string& value, std::string* target,
             bool* given, std::string* error) {
  // given is kept apart from the value, so a repeat is refused even when both name the same file,
  // and whatever *target held before.
  if (*given) {
    *error = option + " given twice";
    return false;
  }
  if (value.empty()) {
    *error = option + " needs a file";
    return false;
  }
  *given = true;
  *target = value;
  return true;
}

}  // namespace

std::vector<std::string> knownOptions() {
  std::vector<std::string> names(std::begin(kFlags), std::end(kFlags));
  names.insert(names.end(), std::begin(kWithValue), std::end(kWithValue));
  return names;
}

// The default module folder is asked for at each call and closes the text. Line breaks and columns
// are set by hand; nothing here wraps them to the terminal.
std::string helpText() {
  return std::string(kUsage) + "\n" +
         "Runs a script of commands on a drawing with modules loaded, as the CAD host\n"
         "would. Standard output is the transcript; contract violations and the program's\n"
         "own errors go to standard error.\n"
         "\n"
         "Options (a value may also be joined to its option by =, as in --save=FILE):\n"
         "  --drawing FILE       open this drawing file (default: a new drawing)\n"
         "  --load MODULE        load a module, before the drawing opens (may be repeated).\n"
         "                       MODULE with a '/' is a path; a bare name (\".so\" optional)\n"
         "                       is looked up in CADHOST_MODULE_PATH, then in the default\n"
         "                       module folder, never in the current folder\n"
         "  --script FILE        the commands, one entry a line; - is standard input\n"
         "                       (the default). Without --script, at a terminal: an\n"
         "                       interactive session (line editing, history, Tab\n"
         "                       completes command names, keywords and the file names\n"
         "                       of LOAD and SAVE, Ctrl-C cancels the prompt, Ctrl-D at\n"
         "                       \"Command: \" ends the session, asking first to save\n"
         "                       changes when there is no --save)\n"
         "  --save FILE          save the drawing at the end (also after a broken rule)\n"
         "  --svg FILE           draw a top view of the current space at the end (at most\n"
         "                       100000 entities placed, 1000 levels of block references:\n"
         "                       a note under the picture says what was left out)\n"
         "  --svg-read FILE      draw the same view of the drawing as read (after --set),\n"
         "                       before the script runs, so that it is there whatever\n"
         "                       the script does\n"
         "  --set VAR=VALUE      set a system variable before the script (may be repeated)\n"
         "  --fault FAULT        make a host operation fail, OPERATION[:TARGET][#N]=STATUS\n"
         "                       (may be repeated; see --help-faults)\n"
         "  --fault-log FILE     write, for each --fault, how many calls of its operation\n"
         "                       the run met and whether it fired\n"
         "  --stop-at-violation  end the run at the first contract violation, with a\n"
         "                       backtrace (and where a thing left open or not given\n"
         "                       back was opened or handed out)\n"
         "  --strict-file        refuse a drawing file with an unknown field (default: a\n"
         "                       warning)\n"
         "  --strict-script      a name that is no command ends the run: exit status 1,\n"
         "                       nothing saved, no picture (default: the script goes on).\n"
         "                       An interactive session at a terminal goes on all the same\n"
         "  --proxy-census FILE  write the proxies per application of the drawing, as read\n"
         "                       and as saved (JSON)\n"
         "  --read-threads N     1: read the drawing on the main thread alone; 0 (the\n"
         "                       default): parse it on a thread of its own, a large\n"
         "                       file's blocks in parts on one more. It reads the same\n"
         "  --help-faults        list the operations --fault can make fail, and end\n"
         "  --help, -h           show this help, and end\n"
         "  --version            print the version, and end\n"
         "\n"
         "Built-in commands: LOAD name-or-path, UNLOAD name, PICKFIRST handle...,\n"
         "SAVE [FILE] (to the --save file when no FILE is given), HELP [NAME] or ? (the\n"
         "commands that can be typed now, or one of them), QUIT or EXIT (end the\n"
         "session or script there). A built-in wins over a module's command of the\n"
         "same name.\n"
         "\n"
         "Exit status:\n"
         "  0  all went well\n"
         "  1  a bad command line, an unreadable drawing or script (or one too large for\n"
         "     the memory), a module that did not load, a save that failed (also after\n"
         "     a broken rule), or an unknown command with --strict-script\n"
         "  2  a module broke a host rule (the drawing is still saved)\n"
         "  3  a module aborted the host or ended the process, or the memory ran out\n"
         "     during a command or a save (nothing is saved; after the save, a module\n"
         "     that ends the process ends with 2)\n"
         "\n"
         "Environment:\n"
         "  CADHOST_MODULE_PATH    folders, separated by ':', where a bare --load or LOAD\n"
         "                         name is looked up before the default module folder\n"
         "  CADHOST_KEEP_MAPPED=1  keep modules mapped after UNLOAD, as some platforms do\n"
         "  CADHOST_PHASE_TIMES    a file where the run writes the time of each of its\n"
         "                         phases, for the benchmarks\n"
         "  CADHOST_HISTORY        the file where a session at a terminal keeps its last\n"
         "                         1000 lines (default: $XDG_STATE_HOME/cadhost/history,\n"
         "                         or ~/.local/state/cadhost/history); empty: none kept\n"
         "  XDG_STATE_HOME         the folder of the history's default place\n"
         "\n"
         "The default module folder: " +
         hostacad::defaultModuleFolder() + "\n";
}

// Goes through the arguments once, left to right, and stops at the first one it refuses, with
// *error set. What came before that one is already in *options, so they are complete only when
// true is returned. No file is opened and no module or fault is checked here: apart from
// --read-threads, values are kept as text.
bool parseCommandLine(int argc, const char* const* argv, Options* options, std::string* error) {
  bool drawingGiven = false, scriptGiven = false, saveGiven = false, svgGiven = false;
  bool svgReadGiven = false;
  bool faultLogGiven = false, censusGiven = false, readThreadsGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // A flag must be the whole argument: "--help=x" matches none of these, is not in kWithValue
    // either, and ends as an unknown option. --help does not end the loop, so a mistake after it
    // is still refused; a repeated flag just sets the same field again.
    if (arg == "--help" || arg == "-h") {
      options->help = true;
      continue;
    }
    if (arg == "--help-faults") {
      options->helpFaults = true;
      continue;
    }
    if (arg == "--version") {
      options->version = true;
      continue;
    }
    if (arg == "--stop-at-violation") {
      options->stopAtViolation = true;
      continue;
    }
    if (arg == "--strict-file") {
      options->strictFile = true;
      continue;
    }
    if (arg == "--strict-script") {
      options->strictScript = true;
      continue;
    }
    std::string option = arg, value;
    // Tells "--save=", which gives an empty value, from "--save", which takes the next argument;
    // testing value for emptiness instead would make the first swallow the argument after it.
    bool hasValue = false;
    // Cut at the first =, so that the value may hold more of them: "--set=A=b=c" gives "--set" and
    // "A=b=c".
    size_t eq = arg.find('=');
    if (arg.compare(0, 2, "--") == 0 && eq != std::string::npos) {
      option = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      hasValue = true;
    }
    bool known = false;
    for (const char* name : kWithValue) known = known || option == name;
    // Checked before a value is fetched, so that an unknown name at the end of the line is called
    // unknown rather than short of a value. An argument with no option before it, such as a bare
    // file name, is refused here too.
    if (!known) {
      *error = "unknown option \"" + arg + "\"";
      return false;
    }
    if (!hasValue) {
      if (i + 1 >= argc) {
        *error = option + " needs a value";
        return false;
      }
      // The next argument is taken as it stands, even with a dash in front, which is what lets
      // "--script -" name standard input; moving i keeps the loop from reading it again as an
      // option.
      value = argv[++i];
    }
    if (option == "--drawing") {
      if (!setOnce(option, value, &options->drawing, &drawingGiven, error)) return false;
    } else if (option == "--script") {
      if (!setOnce(option, value, &options->script, &scriptGiven, error)) return false;
      // Recorded in the options too, so that a script given as - can be told from no --script at
      // all, which at a terminal means an interactive session.
      options->scriptGiven = true;
    } else if (option == "--save") {
      if (!setOnce(option, value, &options->save, &saveGiven, error)) return false;
    } else if (option == "--svg") {
      if (!setOnce(option, value, &options->svg, &svgGiven, error)) return false;
    } else if (option == "--svg-read") {
      if (!setOnce(option, value, &options->svgRead, &svgReadGiven, error)) return false;
    } else if (option == "--fault-log") {
      if (!setOnce(option, value, &options->faultLog, &faultLogGiven, error)) return false;
    } else if (option == "--proxy-census") {
      if (!setOnce(option, value, &options->proxyCensus, &censusGiven, error)) return false;
    } else if (option == "--read-threads") {
      // Only the two readings there are: more threads than the reader has to give
      // would promise what it does not do.
      if (readThreadsGiven) {
        *error = option + " given twice";
        return false;
      }
      // Compared as text, so "01" and an empty value are refused as well.
      if (value != "0" && value != "1") {
        *error = "--read-threads takes 0 (the default reading) or 1 (the main thread "
                 "alone), not \"" + value + "\"";
        return false;
      }
      readThreadsGiven = true;
      options->readThreads = value == "1" ? 1 : 0;
    } else if (option == "--load") {
      if (value.empty()) {
        *error = "--load needs a module";
        return false;
      }
      // Kept in the order given, duplicates included.
      options->loads.push_back(value);
    } else if (option == "--set") {
      // Cut at the first =: "A=b=c" sets A to "b=c" and "A=" gives it an empty value, while "=b"
      // has no name and is refused.
      size_t sep = value.find('=');
      if (sep == std::string::npos || sep == 0) {
        *error = "--set needs VAR=VALUE, not \"" + value + "\"";
        return false;
      }
      options->sets.emplace_back(value.substr(0, sep), value.substr(sep + 1));
    } else {
      // Reached by --fault alone, the one name in kWithValue without a branch above; its text is
      // stored unparsed.
      options->faults.push_back(value);
    }
  }
  return true;
}

}  // namespace cadhost
