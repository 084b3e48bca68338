// Fuzz target of the --fault parser: every line of the input is one fault text.
// A text is refused with a one-line reason, or armed as a fault of an operation
// that the catalogue lists; an armed fault fires only for its operation, and
// clearing disarms everything. With the faults armed, a command of the target's own
// makes the editor and drawing calls a module makes, checking every result as a
// careful module would: whatever shape a fault gives, the host itself must not
// crash (the sanitizers tell).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "acad/host_session.h"
#include "acad/script_input.h"
#include "accmd.h"
#include "drawingfile/drawing_file.h"
#include "acedads.h"
#include "acrx15/console.h"
#include "acrx15/fault.h"
#include "acrx15/strict.h"
#include "acutads.h"
#include "dbapserv.h"
#include "dbdatabase.h"
#include "dbents.h"
#include "dbsymtb.h"
#include "fuzz/fuzz_check.h"
#include "rxregsvc.h"

using fuzzcheck::require;

namespace {

bool inCatalog(const std::string& operation) {
  for (const hostfault::CatalogEntry& row : hostfault::catalog())
    if (operation == row.operation) return true;
  return false;
}

void releaseChain(resbuf* rb) {
  if (rb) acutRelRb(rb);
}

// The calls of a module's command, each result examined before it is used.
void faultedCommand() {
  ads_name set = {0, 0};
  if (acedSSGet(nullptr, nullptr, nullptr, nullptr, set) == RTNORM) {
    Adesk::Int32 length = 0;
    if (acedSSLength(set, &length) == RTNORM) {
      for (Adesk::Int32 i = 0; i < length && i < 16; ++i) {
        resbuf* info = nullptr;
        if (acedSSNameX(&info, set, i) == RTNORM) releaseChain(info);
      }
    }
    acedSSFree(set);
  }
  char text[256] = "";
  acedGetString(0, "\nName: ", text);
  if (acedInitGet(0, "Yes No") == RTNORM) acedGetKword("\nSure [Yes/No]: ", text);
  resbuf value;
  value.restype = RTNONE;
  acedGetVar("CMDDIA", &value);  // an integer: nothing to give back
  releaseChain(acutNewRb(RTSTR));

  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbBlockTable* table = nullptr;
  if (!db || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk || !table) return;
  AcDbBlockTableRecord* space = nullptr;
  if (table->getAt("*Model_Space", space, AcDb::kForRead) == Acad::eOk && space) {
    AcDbBlockTableRecordIterator* it = nullptr;
    if (space->newIterator(it) == Acad::eOk && it) {
      for (; !it->done(); it->step()) {
        AcDbEntity* entity = nullptr;
        if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk || !entity) continue;
        entity->layerId();
        entity->close();
      }
      delete it;
    }
    space->close();
  }
  table->close();
}

const char* const kDrawing = R"({ "blocks": [ { "name": "*Model_Space", "entities": [
  { "type": "line", "handle": "A1", "start": [0, 0, 0], "end": [1, 0, 0] },
  { "type": "circle", "handle": "A2", "center": [0, 0, 0], "radius": 1 } ] } ] })";

// A session with the drawing, and the command registered; kept for the whole run.
struct Session {
  Session() {
    hostconsole::capture(&transcript);
    AcEdCommandStack::cast(acrxSysRegistry()->at("ACAD_REGISTERED_COMMANDS"))
        ->addCommand("FUZZ_FAULTS", "TFAULTS", "TFAULTS", 0, faultedCommand);
  }
  hostacad::HostSession session;
  std::string transcript;
};

// Runs the command once on a drawing of its own, read before the faults are armed
// (the read path has faults of its own).
void runFaultedCommand(const std::vector<std::string>& faults) {
  static Session* s = new Session;
  std::string error;
  std::unique_ptr<AcDbDatabase> db(hostdb::readDrawingText(kDrawing, "faults.json", &error));
  require(db != nullptr, "the drawing of the fault target does not read: " + error);
  for (const std::string& text : faults) hostfault::add(text, nullptr);
  s->session.setDatabase(db.get());
  hostacad::ScriptInput input("TFAULTS\nALL\n\nhello\nYes\n");
  s->session.runScript(input);
  s->session.setDatabase(nullptr);
  hostfault::clear();  // the drawing is closed without them
  s->transcript.clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> accepted;
  size_t start = 0;
  while (start <= input.size() && accepted.size() < 8) {
    size_t end = input.find('\n', start);
    if (end == std::string::npos) end = input.size();
    std::string text = input.substr(start, end - start);
    start = end + 1;
    std::string error;
    if (!hostfault::add(text, &error)) {
      require(!error.empty(), "a refused fault without a reason: " + text);
      require(error.find('\n') == std::string::npos, "a reason of more than one line: " + error);
      continue;
    }
    accepted.push_back(text);
  }
  // What was armed is a catalogued operation; the text up to the first of ":#="
  // names it.
  for (const std::string& text : accepted) {
    std::string operation = text.substr(0, text.find_first_of(":#="));
    require(inCatalog(operation), "armed a fault of an operation not in the catalogue: " + text);
    require(hostfault::armed(operation.c_str()), "an accepted fault that is not armed: " + text);
    // Calls with and without targets, as the operations make them.
    for (int call = 0; call < 3; ++call) {
      hostfault::fire(operation.c_str(), {});
      hostfault::fire(operation.c_str(), {"1F", "Model_Space", operation});
    }
    {
      hostfault::HoldOff off;
      require(!hostfault::armed(operation.c_str()), "a fault armed while the host holds off");
      require(hostfault::fire(operation.c_str(), {}) == nullptr, "a fault fired while held off");
    }
  }
  require(!hostfault::armed("no such operation"), "a fault armed for an unknown operation");
  if (!accepted.empty()) {
    // The faults count calls from the start; the command's own breaches of the
    // rules (a set a faulted call left behind) are not the host's.
    hostfault::clear();
    hoststrict::setQuiet(true);
    runFaultedCommand(accepted);
    hoststrict::resetViolations();
  }
  hostfault::clear();
  for (const std::string& text : accepted) {
    std::string operation = text.substr(0, text.find_first_of(":#="));
    require(!hostfault::armed(operation.c_str()), "a fault still armed after clear: " + text);
  }
  return 0;
}
