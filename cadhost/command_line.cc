#include "cadhost/command_line.h"

#include <cstring>

namespace cadhost {

const char* const kUsage =
    "usage: cadhost [--drawing FILE] [--load MODULE]... [--script FILE] [--save FILE] "
    "[--svg FILE] [--set VAR=VALUE]... [--fault FAULT]... | --help-faults | --help";

namespace {

bool setOnce(const std::string& option, const std::string& value, std::string* target,
             bool* given, std::string* error) {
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

bool parseCommandLine(int argc, const char* const* argv, Options* options, std::string* error) {
  bool drawingGiven = false, scriptGiven = false, saveGiven = false, svgGiven = false;
  bool faultLogGiven = false, censusGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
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
    std::string option = arg, value;
    bool hasValue = false;
    size_t eq = arg.find('=');
    if (arg.compare(0, 2, "--") == 0 && eq != std::string::npos) {
      option = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      hasValue = true;
    }
    static const char* const kWithValue[] = {"--drawing", "--load",      "--script",
                                             "--save",    "--svg",       "--set",
                                             "--fault",   "--fault-log", "--proxy-census"};
    bool known = false;
    for (const char* name : kWithValue) known = known || option == name;
    if (!known) {
      *error = "unknown option \"" + arg + "\"";
      return false;
    }
    if (!hasValue) {
      if (i + 1 >= argc) {
        *error = option + " needs a value";
        return false;
      }
      value = argv[++i];
    }
    if (option == "--drawing") {
      if (!setOnce(option, value, &options->drawing, &drawingGiven, error)) return false;
    } else if (option == "--script") {
      if (!setOnce(option, value, &options->script, &scriptGiven, error)) return false;
      options->scriptGiven = true;
    } else if (option == "--save") {
      if (!setOnce(option, value, &options->save, &saveGiven, error)) return false;
    } else if (option == "--svg") {
      if (!setOnce(option, value, &options->svg, &svgGiven, error)) return false;
    } else if (option == "--fault-log") {
      if (!setOnce(option, value, &options->faultLog, &faultLogGiven, error)) return false;
    } else if (option == "--proxy-census") {
      if (!setOnce(option, value, &options->proxyCensus, &censusGiven, error)) return false;
    } else if (option == "--load") {
      if (value.empty()) {
        *error = "--load needs a module";
        return false;
      }
      options->loads.push_back(value);
    } else if (option == "--set") {
      size_t sep = value.find('=');
      if (sep == std::string::npos || sep == 0) {
        *error = "--set needs VAR=VALUE, not \"" + value + "\"";
        return false;
      }
      options->sets.emplace_back(value.substr(0, sep), value.substr(sep + 1));
    } else {
      options->faults.push_back(value);
    }
  }
  return true;
}

}  // namespace cadhost
