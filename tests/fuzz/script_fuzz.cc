// Fuzz target of the script reader and the command line it drives: the input is a
// script, run with proxsweep and tracelift loaded on each of the demo drawings. A
// script is what a user types, so whatever it holds, no host rule may be broken and
// the drawing must still save and read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "acad/host_session.h"
#include "acad/script_input.h"
#include "drawingfile/drawing_file.h"
#include "acrx15/console.h"
#include "acrx15/strict.h"
#include "dbdatabase.h"
#include "fuzz/fuzz_check.h"

using fuzzcheck::require;

namespace {

const char* const kModules[] = {"proxsweep", "tracelift"};
const char* const kDrawings[] = {"examples/proxsweep_demo.json", "examples/tracelift_demo.json"};

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  require(static_cast<bool>(in), "cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Fixture {
  Fixture() {
    // Modules stay mapped after UNLOAD: the fuzzer keeps pointers into every
    // library it has seen.
    setenv("CADHOST_KEEP_MAPPED", "1", 1);
    hostconsole::capture(&transcript);
    for (const char* path : kDrawings)
      drawings.push_back(readFile(HOST_SOURCE_DIR "/" + std::string(path)));
  }
  // Loads whatever module a script unloaded.
  void loadModules() {
    for (const char* module : kModules) {
      if (session.modules().find(module)) continue;
      std::string reason;
      require(session.modules().load(HOST_MODULE_DIR "/" + std::string(module) + ".so", &reason),
              std::string("cannot load ") + module + ": " + reason);
    }
  }

  hostacad::HostSession session;
  std::vector<std::string> drawings;
  std::string transcript;
};

Fixture& fixture() {
  static Fixture* f = new Fixture;  // kept to the end of the run, as cadhost keeps its session
  return *f;
}

// A script may load modules by path; only the modules of the fixture are loaded.
bool loadsOtherFiles(const std::string& script) { return script.find('/') != std::string::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string script(reinterpret_cast<const char*>(data), size);
  if (loadsOtherFiles(script)) return 0;
  Fixture& f = fixture();
  for (const std::string& drawing : f.drawings) {
    f.loadModules();
    std::string error;
    std::unique_ptr<AcDbDatabase> db(hostdb::readDrawingText(drawing, "demo.json", &error));
    require(db != nullptr, "the demo drawing does not read: " + error);
    f.session.setDatabase(db.get());
    hostacad::ScriptInput input(script);
    f.session.runScript(input);
    f.transcript.clear();
    require(hoststrict::violationCount() == 0, "the script broke a host rule");

    std::string saved;
    require(hostdb::writeDrawingText(db.get(), &saved, &error),
            "the drawing cannot be saved after the script: " + error);
    f.session.setDatabase(nullptr);
    db.reset(hostdb::readDrawingText(saved, "saved.json", &error));
    require(db != nullptr, "the drawing saved after the script does not read back: " + error);
    db.reset();
  }
  return 0;
}
