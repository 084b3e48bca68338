// Fuzz target of the drawing file: any bytes are either refused with one line that
// names the file, or read as a drawing that saves, reads back and saves again to the
// same text, with no contract violation on the way. Read again from a file with the
// entities parsed in parts of a few bytes, they give the same outcome.
#include <sys/mman.h>
#include <unistd.h>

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

// What a read gave: the drawing saved (when read), the refusal, the warnings.
struct Outcome {
  bool read = false;
  std::string error;
  std::string saved;
  std::vector<std::string> warnings;
};

// The same bytes from a file (in memory), with the blocks' entities parsed in parts
// of a few bytes each, every guess of a part's start waited for; the file's name in
// the messages as the text's.
Outcome readInParts(const std::string& text, const std::string& name) {
  Outcome out;
  int fd = memfd_create("fuzz_drawing", 0);
  require(fd >= 0, "no file in memory");
  require(write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()),
          "cannot write the file in memory");
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  auto asText = [&](std::string line) {
    if (line.compare(0, path.size(), path) == 0) line.replace(0, path.size(), name);
    return line;
  };
  hostdb::ReadOptions options;
  options.partBytes = 24;
  options.partsInTurn = true;
  options.warn = [&](const std::string& line) { out.warnings.push_back(asText(line)); };
  std::unique_ptr<AcDbDatabase> db(hostdb::readDrawingFile(path, options, &out.error));
  close(fd);
  out.error = asText(out.error);
  out.read = db != nullptr;
  if (db) require(hostdb::writeDrawingText(db.get(), &out.saved, &out.error), "cannot save: " + out.error);
  return out;
}

// Whether a part may begin anywhere in text: a "}" that a "," and a "{" and a
// "type" key follow. Other inputs are not read again.
bool mayBeSplit(const std::string& text) {
  auto blanks = [&](size_t i) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
    return i;
  };
  for (size_t i = text.find('}'); i != std::string::npos; i = text.find('}', i + 1)) {
    size_t j = blanks(i + 1);
    if (j >= text.size() || text[j] != ',') continue;
    j = blanks(j + 1);
    if (j >= text.size() || text[j] != '{') continue;
    if (text.compare(blanks(j + 1), 6, "\"type\"") == 0) return true;
  }
  return false;
}

void checkParts(const std::string& text, const std::string& name, const Outcome& whole) {
  if (!mayBeSplit(text)) return;
  Outcome parts = readInParts(text, name);
  require(parts.read == whole.read && parts.error == whole.error,
          "read in parts: \"" + parts.error + "\" where read whole: \"" + whole.error + "\"");
  require(parts.warnings == whole.warnings, "read in parts: other warnings");
  require(parts.saved == whole.saved, "read in parts: another drawing:\n" + parts.saved);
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
    Outcome refused;
    refused.error = error;
    refused.warnings = warnings;
    checkParts(text, name, refused);
    return 0;
  }
  require(error.empty(), "an accepted drawing with a message: " + error);

  std::string first;
  require(hostdb::writeDrawingText(db.get(), &first, &error),
          "an accepted drawing that cannot be saved: " + error);
  check("utf-8 saved", fuzzcheck::validUtf8(first), "a saved drawing that is not UTF-8");
  db.reset();
  Outcome read;
  read.read = true;
  read.saved = first;
  read.warnings = warnings;
  checkParts(text, name, read);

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
