// The host's command stack as the host itself uses it: commands by group, found
// by their global or local name ignoring case. A name, global or local, belongs to
// one command only. Stand-in only.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "accmd.h"

namespace hostacad {

struct Command {
  std::string group;
  std::string globalName;
  std::string localName;
  Adesk::Int32 flags = 0;
  AcRxFunctionPtr function = nullptr;
};

// The command that a typed name starts: its local name first, then its global
// name; globalOnly (a leading "_") looks at global names only. Null when none.
const Command* findCommand(const std::string& name, bool globalOnly);
// Removes every command for which drop is true and gives them back, by global
// name (the host drops what an unloaded module left registered).
std::vector<Command> removeCommandsIf(const std::function<bool(const Command&)>& drop);
// The number of commands registered (for tests).
size_t commandCount();
// The names that start a command, as registered, in no order: global names, and
// local names too unless globalOnly.
std::vector<std::string> commandNames(bool globalOnly);
// Every command registered, by group and then by global name, ignoring case.
std::vector<Command> commandsByGroup();

}  // namespace hostacad
