#include "acad/command_help.h"

#include "acad/command_stack.h"
#include "acad/name_key.h"

namespace hostacad {
namespace {

constexpr const char* kBuiltInRule =
    "a built-in wins over a module's command of the same name";

std::string padded(const std::string& text, size_t width) {
  return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

// One line of a module's command: the name to type, its global name where it
// differs, and a note when a built-in takes the name.
std::string commandLine(const Command& command) {
  std::string line = command.localName;
  if (upperKey(command.localName) != upperKey(command.globalName))
    line += " (global name _" + command.globalName + ")";
  if (isBuiltInCommand(upperKey(command.localName)) || isBuiltInCommand(upperKey(command.globalName)))
    line += " (that name runs the built-in)";
  return line;
}

std::string listAll() {
  std::string text = "\nBuilt-in commands (" + std::string(kBuiltInRule) + "):";
  for (const BuiltInCommand& builtIn : builtInCommands())
    text += "\n  " + padded(builtIn.usage, 20) + builtIn.line;
  std::string group;
  bool first = true;
  for (const Command& command : commandsByGroup()) {
    if (first || command.group != group) {
      first = false;
      group = command.group;
      text += "\nCommands of group " + group + ":";
    }
    text += "\n  " + commandLine(command);
  }
  text += "\nHELP NAME tells of one command.";
  return text;
}

}  // namespace

const std::vector<BuiltInCommand>& builtInCommands() {
  static const std::vector<BuiltInCommand> kBuiltIns = {
      {"LOAD", "LOAD name-or-path", "load a module (a bare name from CADHOST_MODULE_PATH)"},
      {"UNLOAD", "UNLOAD name", "unload a module and drop its commands"},
      {"PICKFIRST", "PICKFIRST handle...", "select these entities for the next command"},
      {"SAVE", "SAVE [FILE]", "save the drawing (to the --save file when no FILE is given)"},
      {"HELP", "HELP [NAME], ?", "list the commands that can be typed, or tell of one"},
      {"QUIT", "QUIT", "end the session"},
      {"EXIT", "EXIT", "end the session"},
  };
  return kBuiltIns;
}

std::string commandHelp(const std::string& name) {
  if (name.empty()) return listAll();
  const bool globalOnly = name[0] == '_';
  const std::string bare = globalOnly ? name.substr(1) : name;
  const std::string key = upperKey(bare);
  for (const BuiltInCommand& builtIn : builtInCommands())
    if (builtIn.name == key || (key == "?" && builtIn.name == "HELP"))
      return "\n" + builtIn.usage + ": " + builtIn.line + " (a built-in; " + kBuiltInRule +
             ").";
  const Command* command = bare.empty() ? nullptr : findCommand(bare, globalOnly);
  if (!command) return "\nNo command \"" + upperKey(name) + "\": HELP lists them.";
  return "\n" + commandLine(*command) + ": a command of group " + command->group + ".";
}

bool isBuiltInCommand(const std::string& key) {
  for (const BuiltInCommand& builtIn : builtInCommands())
    if (builtIn.name == key) return true;
  return false;
}

}  // namespace hostacad
