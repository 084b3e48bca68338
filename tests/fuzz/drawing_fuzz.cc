// Fuzz target of the drawing file: any bytes are either refused with one line that
// names the file, or read as a drawing that saves, reads back and saves again to the
// same text, with no contract violation on the way.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "acad/host_session.h"
#include "acrx15/strict.h"
#include "dbdatabase.h"
#include "drawingfile/drawing_file.h"
#include "fuzz/fuzz_check.h"

using fuzzcheck::require;

namespace {

// Checks that today's reader is known to fail, each with who fixes it. An entry is
// removed when its fix lands; until then the check is not made.
const std::vector<std::string> kKnownFailures = {};

// proxsweep loaded, so that "object" entries of its classes are built and filed by
// the module itself.
struct Fixture {
  Fixture() {
    setenv("CADHOST_KEEP_MAPPED", "1", 1);  // the fuzzer keeps pointers into every library
    std::string reason;
    require(session.modules().load(HOST_MODULE_DIR "/proxsweep.so", &reason),
            "cannot load proxsweep: " + reason);
  }
  hostacad::HostSession session;
};

void check(const char* name, bool ok, const std::string& what) {
  if (ok) return;
  for (const std::string& known : kKnownFailures)
    if (known == name) return;
  fuzzcheck::fail(std::string(name) + ": " + what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture* fixture = new Fixture;  // kept to the end of the run
  (void)fixture;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string name = "fuzz.json";
  std::string error;
  // Warnings (an unknown field) are lines of their own, as refusals are.
  std::vector<std::string> warnings;
  hostdb::ReadOptions options;
  options.warn = [&warnings](const std::string& line) { warnings.push_back(line); };
  std::unique_ptr<AcDbDatabase> db(hostdb::readDrawingText(text, name, options, &error));
  for (const std::string& warning : warnings)
    check("printable refusal", fuzzcheck::printableLine(warning) && warning.size() <= 1000,
          "a warning that is not one short printable line: " + warning);
  require(hoststrict::violationCount() == 0, "reading the drawing broke a host rule");
  if (!db) {
    require(error.compare(0, name.size() + 2, name + ": ") == 0,
            "a refusal that does not start with the file's name: " + error);
    require(error.size() > name.size() + 2, "a refusal without a reason");
    check("short refusal", error.size() <= 1000,
          "a refusal of " + std::to_string(error.size()) + " bytes");
    check("printable refusal", fuzzcheck::printableLine(error),
          "a refusal that is not one printable line: " + error);
    return 0;
  }
  require(error.empty(), "an accepted drawing with a message: " + error);

  std::string first;
  require(hostdb::writeDrawingText(db.get(), &first, &error),
          "an accepted drawing that cannot be saved: " + error);
  check("utf-8 saved", fuzzcheck::validUtf8(first), "a saved drawing that is not UTF-8");
  db.reset();

  warnings.clear();
  db.reset(hostdb::readDrawingText(first, "saved.json", options, &error));
  require(db != nullptr, "a saved drawing that does not read back: " + error + "\n" + first);
  std::string second;
  require(hostdb::writeDrawingText(db.get(), &second, &error),
          "a drawing read back that cannot be saved: " + error);
  check("stable round trip", first == second,
        "save, read, save changed the text:\n" + first + "\n---\n" + second);
  db.reset();
  require(hoststrict::violationCount() == 0, "saving the drawing broke a host rule");
  return 0;
}
