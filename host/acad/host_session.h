// A session of the host: the working drawing, the loaded modules and the command
// line that runs a script's commands. cadhost runs one; unit tests may run their
// own. Stand-in only.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "acad/module_loader.h"

class AcDbDatabase;
class AcDbHostApplicationServices;

namespace hostacad {

class ScriptInput;

class HostSession {
 public:
  // Sets up the host's services object (s_pServices) when there is none.
  HostSession();
  ~HostSession();
  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;

  // The working drawing; the caller keeps it and closes it.
  void setDatabase(AcDbDatabase* db);
  AcDbDatabase* database() const;

  ModuleLoader& modules() { return mModules; }

  // The file that SAVE without a name writes (cadhost's --save); empty: none.
  void setSaveFile(const std::string& path) { mSaveFile = path; }
  // Takes each warning of a SAVE that succeeded (one line, naming the file);
  // default: standard error, after "warning: ".
  void setWarn(std::function<void(const std::string&)> warn) { mWarn = std::move(warn); }
  // True when a SAVE failed in this session.
  bool saveFailed() const { return mSaveFailed; }
  // Writes the drawing to file (as SAVE FILE does, without its lines in the
  // transcript), which then counts as saved; false with the reason. A warning of a
  // save that succeeded goes where setWarn says.
  bool saveTo(const std::string& file, std::string* error);
  // From now on, tells whether the drawing has changes that no SAVE wrote: takes
  // the drawing as it stands as saved.
  void trackChanges();
  bool hasUnsavedChanges() const;

  // A name that is no command ends the script (after its "Unknown command" line)
  // instead of being passed over; off by default.
  void setStopAtUnknownCommand(bool stop) { mStopAtUnknown = stop; }
  // The name (in capitals, as the transcript shows it) and the script's line of the
  // unknown command that ended the script; an empty name when none did.
  const std::string& unknownCommand() const { return mUnknownCommand; }
  int unknownCommandLine() const { return mUnknownCommandLine; }

  // Runs every command of the script, each line a command followed by the answers
  // to its prompts, until the script ends, QUIT or EXIT runs, or (with
  // setStopAtUnknownCommand) a name that is no command.
  void runScript(ScriptInput& input);
  // Runs one command line; its prompts read further lines of input.
  void runCommandLine(const std::string& line, ScriptInput& input);

 private:
  void runBuiltIn(const std::string& name, const std::string& argument);
  void save(const std::string& argument);
  bool write(const std::string& file, std::string* error, std::string* warning);
  void warn(const std::string& warning);

  std::unique_ptr<AcDbHostApplicationServices> mOwnServices;
  ModuleLoader mModules;
  std::string mSaveFile;
  std::function<void(const std::string&)> mWarn;
  bool mSaveFailed = false;
  bool mTrackingChanges = false;
  std::string mSavedText;
  bool mStopAtUnknown = false;
  std::string mUnknownCommand;
  int mUnknownCommandLine = 0;
  bool mQuit = false;  // QUIT or EXIT ran: the script ends there
};

// The names of the commands that the session runs itself (command_help.h lists
// them with what each does).
const std::vector<std::string>& builtInCommandNames();

}  // namespace hostacad
