// cadhost: stands in for the host application. Loads modules, opens a drawing,
// runs a script of commands on it and saves it.
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <new>

#include "acad/host_session.h"
#include "acad/save_question.h"
#include "acad/script_input.h"
#include "acad/terminal_input.h"
#include "acdb15/database_exit.h"
#include "acrx15/console.h"
#include "acrx15/fault.h"
#include "acrx15/out_of_memory.h"
#include "acrx15/run_end.h"
#include "acrx15/strict.h"
#include "cadhost/command_line.h"
#include "cadhost/phase_times.h"
#include "cadhost/program_message.h"
#include "cadhost/proxy_census.h"
#include "cadhost/svg_writer.h"
#include "cadhost/sysvar_setting.h"
#include "dbdatabase.h"
#include "drawingfile/drawing_file.h"

namespace {

constexpr int kBadRun = 1;
constexpr int kRuleBroken = 2;

using cadhost::programError;
using cadhost::programWarning;

void printFaultCatalog() {
  for (const hostfault::CatalogEntry& row : hostfault::catalog())
    std::printf("%-22s %-9s %s\n", row.operation, row.library, row.effect);
}

// A session at a terminal: shown on standard output when it is the terminal,
// else on the terminal itself, the transcript going to standard output.
struct TerminalSession {
  TerminalSession() {
    std::setlocale(LC_CTYPE, "");
    bool stdoutIsTerminal = isatty(STDOUT_FILENO);
    if (!stdoutIsTerminal) ownScreen = std::fopen("/dev/tty", "w");
    FILE* screen = stdoutIsTerminal ? stdout : ownScreen ? ownScreen : stderr;
    input.reset(new hostacad::TerminalInput(stdin, screen, !stdoutIsTerminal));
  }
  ~TerminalSession() {
    input.reset();
    if (ownScreen) std::fclose(ownScreen);
  }
  FILE* ownScreen = nullptr;
  std::unique_ptr<hostacad::TerminalInput> input;
};

void endTranscript() {
  char last = hostconsole::lastWritten();
  if (last != '\0' && last != '\n') hostconsole::write("\n");
  hostconsole::flush();
}

// The end of a run: the drawing is closed first, so that the objects of a module's
// class are destroyed by their own code while their module is still mapped (none is
// turned into a proxy only to be destroyed); then every module gets message 2, the
// latest first, and is unmapped.
void closeAndUnload(hostacad::HostSession& session, std::unique_ptr<AcDbDatabase>& db) {
  session.setDatabase(nullptr);
  hostdb::closeDatabaseAtExit(db.release());
  session.modules().retireAll();
  hostdb::reportSideDatabasesLeft();
  session.modules().unmapAll();
}

}  // namespace

int main(int argc, char** argv) {
  cadhost::PhaseTimes phases;
  cadhost::Options options;
  std::string error;
  if (!cadhost::parseCommandLine(argc, argv, &options, &error)) {
    programError(error);
    std::fprintf(stderr, "%s\n", cadhost::kUsage);
    return kBadRun;
  }
  if (options.help) {
    std::fputs(cadhost::helpText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("cadhost %s\n", HOST_VERSION);
    return 0;
  }
  if (options.helpFaults) {
    printFaultCatalog();
    return 0;
  }
  hoststrict::setStopAtViolation(options.stopAtViolation);
  for (const std::string& fault : options.faults) {
    if (!hostfault::add(fault, &error)) {
      programError(error);
      return kBadRun;
    }
  }
  if (!options.faultLog.empty() && !hostfault::openLog(options.faultLog, &error)) {
    programError(error);
    return kBadRun;
  }

  std::unique_ptr<TerminalSession> terminal;
  if (!options.scriptGiven && isatty(STDIN_FILENO)) terminal.reset(new TerminalSession);
  std::ifstream scriptFile;
  std::istream* scriptStream = &std::cin;
  if (options.script != "-") {
    scriptFile.open(options.script);
    if (!scriptFile) {
      programError("cannot open script " + options.script + ": " + std::strerror(errno));
      return kBadRun;
    }
    scriptStream = &scriptFile;
  }

  int status = 0;
  bool saveRefused = false;  // --save was given and the drawing could not be saved
  std::unique_ptr<AcDbDatabase> db;
  hostmemory::setDrawingName(options.drawing.empty() ? "new drawing" : options.drawing);
  hostmemory::endUncaughtOutOfMemory();
  {
    hostacad::HostSession session;
    for (const std::string& module : options.loads) {
      std::string reason;
      if (!session.modules().load(module, &reason)) {
        programError("cannot load module " + module + ": " + reason);
        status = kBadRun;
      }
    }

    phases.mark("modules");
    phases.noteHeap("before_read");
    bool opened = true;
    if (options.drawing.empty()) {
      db.reset(new AcDbDatabase());
    } else {
      hostdb::ReadOptions readOptions;
      readOptions.strictFields = options.strictFile;
      readOptions.parseThread = options.readThreads != 1;  // no parse thread, no parts
      readOptions.warn = programWarning;
      try {
        db.reset(hostdb::readDrawingFile(options.drawing, readOptions, &error));
      } catch (const std::bad_alloc&) {
        // Refused as any drawing that cannot be read: too large for this memory.
        hostmemory::endOutOfMemory("while reading", nullptr, kBadRun);
      }
      if (!db) {
        programError(error);
        opened = false;
      }
    }
    cadhost::ProxyCensus censusAsRead;
    if (opened && !options.proxyCensus.empty()) {
      // Written at once, so that a run which aborts or crashes later still tells
      // what the drawing held.
      censusAsRead = cadhost::countProxies(db.get());
      if (!cadhost::writeProxyCensus(options.proxyCensus, censusAsRead, nullptr, &error)) {
        programError(error);
        opened = false;
      }
    }
    if (opened) {
      session.setDatabase(db.get());
      for (const auto& setting : options.sets) {
        if (!cadhost::applySetting(db.get(), setting.first, setting.second, &error)) {
          programError(error);
          opened = false;
          break;
        }
      }
    }
    // The picture marks what took the place of the proxies the drawing had.
    cadhost::ProxyEntities proxiesAsRead;
    if (opened && (!options.svg.empty() || !options.svgRead.empty()))
      proxiesAsRead = cadhost::proxyEntitiesOf(db.get());
    // Drawn at once, as the census's first half is written.
    if (opened && !options.svgRead.empty() &&
        !cadhost::writeSvgFile(db.get(), options.svgRead, &proxiesAsRead, &error)) {
      programError(error);
      opened = false;
    }
    if (!opened) {
      closeAndUnload(session, db);
      endTranscript();
      if (!hostfault::writeLog(&error)) programError(error);
      return kBadRun;
    }

    phases.mark("read");
    phases.noteHeap("after_read");
    session.setSaveFile(options.save);
    session.setWarn(programWarning);
    hostacad::Leaving leaving;
    if (terminal) {
      // Leaving with changes that nothing saves asks whether to save them.
      if (options.save.empty()) session.trackChanges();
      leaving = hostacad::runTerminalSession(session, *terminal->input, options.drawing);
    } else {
      // A typo at a terminal is typed again; in a script it would go unseen.
      session.setStopAtUnknownCommand(options.strictScript);
      hostacad::ScriptInput input(*scriptStream);
      try {
        session.runScript(input);  // a command that runs out ends the run in it
      } catch (const std::bad_alloc&) {
        hostmemory::endOutOfMemory("while reading the script", nullptr,
                                   hostmemory::kOutOfMemoryStatus);
      }
    }
    const bool stoppedAtUnknown = !session.unknownCommand().empty();
    if (stoppedAtUnknown) {
      std::string script = options.script == "-" ? "standard input" : options.script;
      programError("Unknown command \"" + session.unknownCommand() + "\". (" + script + ", line " +
                   std::to_string(session.unknownCommandLine()) +
                   ": --strict-script ends the run, nothing is saved)");
      status = std::max(status, kBadRun);
    }
    phases.mark("command");
    phases.noteHeap("after_command");
    if (session.saveFailed()) status = std::max(status, kBadRun);
    if (leaving.keptAfterEnd)
      programError("the input ended at the save question: the changes are saved to " +
                   leaving.savedTo);
    else if (!leaving.lostReason.empty()) {
      programError("the input ended at the save question and the changes are not saved (" +
                   leaving.lostReason + ")");
      status = std::max(status, kBadRun);
    }

    if (!stoppedAtUnknown && !options.save.empty()) {
      cadhost::ProxyCensus censusAsSaved;
      if (!options.proxyCensus.empty()) censusAsSaved = cadhost::countProxies(db.get());
      std::string warning;
      bool saved = false;
      try {
        saved = hostdb::writeDrawingFile(db.get(), options.save, &error, &warning);
      } catch (const std::bad_alloc&) {
        hostmemory::endOutOfMemory("while saving", nullptr, hostmemory::kOutOfMemoryStatus);
      }
      if (saved) hostrx::noteDrawingSaved();
      if (!saved) {
        programError(error);
        status = std::max(status, kBadRun);
        saveRefused = true;
      }
      if (!warning.empty()) programWarning(warning);
      if (saved && !options.proxyCensus.empty() &&
          !cadhost::writeProxyCensus(options.proxyCensus, censusAsRead, &censusAsSaved, &error)) {
        programError(error);
        status = std::max(status, kBadRun);
      }
    }
    phases.mark("save");
    if (!stoppedAtUnknown && !options.svg.empty() &&
        !cadhost::writeSvgFile(db.get(), options.svg, &proxiesAsRead, &error)) {
      programError(error);
      status = std::max(status, kBadRun);
    }

    phases.mark("svg");
    closeAndUnload(session, db);
  }
  endTranscript();
  if (!hostfault::writeLog(&error)) {
    programError(error);
    status = std::max(status, kBadRun);
  }
  phases.mark("exit");
  // 2 says the drawing was saved as the host kept it; when the save was refused the
  // run ends with 1, the violations said all the same.
  if (hoststrict::violationCount() > 0 && !saveRefused) status = std::max(status, kRuleBroken);
  return status;
}
