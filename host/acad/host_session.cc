#include "acad/host_session.h"

#include "acad/command_stack.h"
#include "acad/editor_input.h"
#include "acad/name_key.h"
#include "acad/script_input.h"
#include "acad/selection.h"
#include "acrx15/console.h"
#include "acrx15/strict.h"
#include "dbapserv.h"

namespace hostacad {
namespace {

void splitFirstWord(const std::string& line, std::string* word, std::string* rest) {
  size_t start = line.find_first_not_of(" \t");
  if (start == std::string::npos) {
    word->clear();
    rest->clear();
    return;
  }
  size_t end = line.find_first_of(" \t", start);
  if (end == std::string::npos) {
    *word = line.substr(start);
    rest->clear();
    return;
  }
  *word = line.substr(start, end - start);
  size_t next = line.find_first_not_of(" \t", end);
  *rest = next == std::string::npos ? std::string() : line.substr(next);
}

// The prompts read from this input while a command line runs.
class InputScope {
 public:
  explicit InputScope(ScriptInput* input) : mPrevious(editorInput()) { setEditorInput(input); }
  ~InputScope() { setEditorInput(mPrevious); }
  InputScope(const InputScope&) = delete;
  InputScope& operator=(const InputScope&) = delete;

 private:
  ScriptInput* mPrevious;
};

bool isBuiltIn(const std::string& key) {
  return key == "LOAD" || key == "UNLOAD" || key == "PICKFIRST";
}

}  // namespace

HostSession::HostSession() {
  if (!s_pServices) {
    mOwnServices.reset(new AcDbHostApplicationServices());
    s_pServices = mOwnServices.get();
  }
}

HostSession::~HostSession() {
  mModules.retireAll();
  mModules.unmapAll();
  setEditorInput(nullptr);
  clearPickFirst();
  dropAbandonedSelectionSets();
  if (mOwnServices && s_pServices == mOwnServices.get()) s_pServices = nullptr;
}

void HostSession::setDatabase(AcDbDatabase* db) {
  // The pick-first selection holds ids of the drawing it was made in.
  if (db != database()) clearPickFirst();
  s_pServices->setWorkingDatabase(db);
}

AcDbDatabase* HostSession::database() const { return s_pServices->workingDatabase(); }

void HostSession::runScript(ScriptInput& input) {
  std::string line;
  while (input.next(&line)) runCommandLine(line, input);
}

void HostSession::runCommandLine(const std::string& line, ScriptInput& input) {
  InputScope inputScope(&input);
  echo("\nCommand: " + line);
  hostconsole::flush();  // the command line is on screen before the command runs
  std::string name, rest;
  splitFirstWord(line, &name, &rest);
  if (name.empty()) return;
  // A leading "_" asks for the global name only.
  bool globalOnly = name[0] == '_';
  std::string bare = globalOnly ? name.substr(1) : name;
  std::string key = upperKey(bare);
  if (isBuiltIn(key)) {
    bool wasPickFirst = key == "PICKFIRST";
    runBuiltIn(key, rest);
    if (!wasPickFirst) clearPickFirst();
    return;
  }
  // Text after the name is the next entry, as a blank works like Return at the
  // host: it answers the command's first prompt.
  if (!rest.empty()) input.pushFront(rest);
  const Command* command = bare.empty() ? nullptr : findCommand(bare, globalOnly);
  if (!command) {
    echo("\nUnknown command \"" + upperKey(name) + "\".");
    return;
  }
  // The command may remove itself while it runs.
  const std::string commandName = command->globalName;
  AcRxFunctionPtr function = command->function;
  dropAbandonedSelectionSets();
  setRunningCommandFlags(command->flags);
  function();
  setRunningCommandFlags(-1);
  hoststrict::commandEnded(commandName);
  clearPickFirst();
  dropAbandonedSelectionSets();
}

void HostSession::runBuiltIn(const std::string& name, const std::string& argument) {
  std::string reason;
  if (name == "PICKFIRST") {
    EntitySelection selection;
    if (!argument.empty() && database()) addSelectionLine(database(), argument, &selection);
    setPickFirst(selection);
    return;
  }
  if (argument.empty()) {
    echo("\n" + name + " needs the name of a module.");
    return;
  }
  if (name == "LOAD") {
    if (!mModules.load(argument, &reason))
      echo("\nCannot load module \"" + argument + "\": " + reason + ".");
    return;
  }
  if (!mModules.unload(argument, &reason))
    echo("\nCannot unload module \"" + argument + "\": " + reason + ".");
}

}  // namespace hostacad
