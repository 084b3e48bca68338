#include "acad/host_session.h"

#include <cstdio>
#include <new>

#include "acad/command_help.h"
#include "acad/command_stack.h"
#include "acad/editor_input.h"
#include "acad/name_key.h"
#include "acad/script_input.h"
#include "acad/selection.h"
#include "acdb15/host_drawing.h"
#include "acrx15/console.h"
#include "acrx15/fault.h"
#include "acrx15/module_code.h"
#include "acrx15/out_of_memory.h"
#include "acrx15/strict.h"
#include "dbapserv.h"
#include "drawingfile/drawing_file.h"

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

constexpr const char* kCommandPrompt = "\nCommand: ";

// The drawing as it would be saved, for telling whether it changed. Host work:
// no fault fires.
std::string drawingText(AcDbDatabase* db) {
  hostfault::HoldOff holdOff;
  std::string text, error;
  if (!db || !hostdb::writeDrawingText(db, &text, &error)) return std::string();
  return text;
}

}  // namespace

const std::vector<std::string>& builtInCommandNames() {
  static const std::vector<std::string> kNames = [] {
    std::vector<std::string> names;
    for (const BuiltInCommand& builtIn : builtInCommands()) names.push_back(builtIn.name);
    return names;
  }();
  return kNames;
}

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
  hostdb::setHostDrawing(db);
}

AcDbDatabase* HostSession::database() const { return s_pServices->workingDatabase(); }

void HostSession::runScript(ScriptInput& input) {
  std::string line;
  Question question;
  question.command = true;
  // The screen shows the prompt while the user types; the transcript writes it
  // with the line.
  question.waitPrompt = kCommandPrompt;
  mQuit = false;
  while (!mQuit && mUnknownCommand.empty() && input.next(&line, question))
    runCommandLine(line, input);
}

void HostSession::runCommandLine(const std::string& line, ScriptInput& input) {
  InputScope inputScope(&input);
  const bool typed = input.takeTypedEcho();
  std::string name, rest;
  splitFirstWord(line, &name, &rest);
  // "^C" cancels the Command prompt as it cancels any other.
  const std::string shown = name == "^C" && rest.empty() ? "*Cancel*" : line;
  if (typed) hostconsole::writeTranscript(kCommandPrompt + shown);
  else echo(kCommandPrompt + shown);
  hostconsole::flush();  // the command line is on screen before the command runs
  if (name.empty() || shown != line) return;
  // A leading "_" asks for the global name only.
  bool globalOnly = name[0] == '_';
  std::string bare = globalOnly ? name.substr(1) : name;
  std::string key = upperKey(bare);
  if (key == "?") key = "HELP";  // the other name of HELP
  if (isBuiltInCommand(key)) {
    bool wasPickFirst = key == "PICKFIRST";
    try {
      runBuiltIn(key, rest);
    } catch (const std::bad_alloc&) {
      // A save that runs out leaves its target whole (its temporary is gone).
      if (key == "SAVE")
        hostmemory::endOutOfMemory("while saving", nullptr, hostmemory::kOutOfMemoryStatus);
      hostmemory::endOutOfMemory("during", key.c_str(), hostmemory::kOutOfMemoryStatus);
    }
    if (!wasPickFirst) clearPickFirst();
    return;
  }
  // Text after the name is the next entry, as a blank works like Return at the
  // host: it answers the command's first prompt.
  if (!rest.empty()) input.pushFront(rest);
  const Command* command = bare.empty() ? nullptr : findCommand(bare, globalOnly);
  if (!command) {
    echo("\nUnknown command \"" + upperKey(name) + "\".");
    if (mStopAtUnknown) {
      mUnknownCommand = upperKey(name);
      mUnknownCommandLine = input.lineNumber();
    }
    return;
  }
  // The command may remove itself while it runs.
  const std::string commandName = command->globalName;
  AcRxFunctionPtr function = command->function;
  dropAbandonedSelectionSets();
  setRunningCommandFlags(command->flags);
  AcDbDatabase* working = database();
  // An exception leaving the command ends it there: reported, and what it left
  // open is closed as at any command end. Memory that runs out ends the run.
  try {
    hostrx::callModuleCode(mModules.moduleOfCode(reinterpret_cast<const void*>(function)),
                           "command " + commandName, function);
  } catch (const std::bad_alloc&) {
    hostmemory::endOutOfMemory("during", commandName.c_str(), hostmemory::kOutOfMemoryStatus);
  }
  setRunningCommandFlags(-1);
  if (database() != working) {
    hoststrict::violation(commandName, "the working drawing",
                          "changed by the command and not set back when it returned; "
                          "the host set it back");
    setDatabase(working);
  }
  hoststrict::commandEnded(commandName);
  clearPickFirst();
  dropAbandonedSelectionSets();
}

void HostSession::runBuiltIn(const std::string& name, const std::string& argument) {
  std::string reason;
  if (name == "SAVE") {
    save(argument);
    return;
  }
  if (name == "HELP") {
    echo(commandHelp(argument));
    return;
  }
  if (name == "QUIT" || name == "EXIT") {
    mQuit = true;
    return;
  }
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

void HostSession::save(const std::string& argument) {
  const std::string& file = argument.empty() ? mSaveFile : argument;
  if (file.empty()) {
    echo("\nSAVE needs a file name: no --save file was given.");
    return;
  }
  std::string error, warning;
  if (!write(file, &error, &warning)) {
    echo("\nCannot save the drawing: " + error + ".");
    mSaveFailed = true;
    return;
  }
  echo("\nSaved " + file + ".");
  if (!warning.empty()) warn(warning);
}

bool HostSession::saveTo(const std::string& file, std::string* error) {
  std::string warning;
  if (!write(file, error, &warning)) return false;
  if (!warning.empty()) warn(warning);
  return true;
}

bool HostSession::write(const std::string& file, std::string* error, std::string* warning) {
  if (!database()) {
    *error = "no drawing";
    return false;
  }
  if (!hostdb::writeDrawingFile(database(), file, error, warning)) return false;
  if (mTrackingChanges) mSavedText = drawingText(database());
  return true;
}

void HostSession::warn(const std::string& warning) {
  if (mWarn) {
    mWarn(warning);
    return;
  }
  hostconsole::beginErrorLine();
  std::fprintf(stderr, "warning: %s\n", warning.c_str());
  std::fflush(stderr);
}

void HostSession::trackChanges() {
  mTrackingChanges = true;
  mSavedText = drawingText(database());
}

bool HostSession::hasUnsavedChanges() const {
  return mTrackingChanges && drawingText(database()) != mSavedText;
}

}  // namespace hostacad
