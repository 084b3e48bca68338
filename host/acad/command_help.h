// What HELP shows: the built-in commands with one line each, and the commands of
// each loaded module by group, global and local names. Stand-in only.
#pragma once
#include <string>
#include <vector>

namespace hostacad {

struct BuiltInCommand {
  std::string name;   // in capitals
  std::string usage;  // the name with its arguments and other names
  std::string line;   // what it does
};

// The commands that the session runs itself, in the order HELP lists them. A
// built-in wins over a module's command of the same name, global or local.
const std::vector<BuiltInCommand>& builtInCommands();

// Whether a name in capitals is a built-in command's.
bool isBuiltInCommand(const std::string& key);

// The text of HELP: every command that can be typed now when name is empty,
// else the one that name starts (a leading "_" asks for a global name). Each
// line begins with "\n", as the transcript writes a command's output.
std::string commandHelp(const std::string& name);

}  // namespace hostacad
