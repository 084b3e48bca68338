// What --resume names as changed between the log's fingerprint and this run's.
#include <gtest/gtest.h>

#include <string>

#include "cadbatch/fingerprint.h"

namespace {

// Builds a fingerprint from pieces of JSON text. script and modules are whole JSON values, so
// "null" stands for a null and not for a string. rest is a list of members without braces, and
// must not be empty since a comma goes before it.
hjson::Value fingerprint(const std::string& script, const std::string& modules,
                         const std::string& rest) {
  hjson::Value value;
  std::string error;
  std::string text = "{\"script\": " + script + ", \"modules\": " + modules + ", " + rest + "}";
  // EXPECT and not ASSERT: an ASSERT returns without a value, which a function that returns one
  // does not allow. Text that does not parse is shown with the error.
  EXPECT_TRUE(hjson::parse(text, &value, &error)) << error << "\n" << text;
  return value;
}

// The script and module entries have both a path and a hash, so a case can change one and leave
// the other.
const std::string kScript = "{\"file\": \"/w/clean.scr\", \"sha256\": \"aa\"}";
const std::string kModules =
    "[{\"load\": \"proxsweep\", \"file\": \"/m/proxsweep.so\", \"sha256\": \"bb\"}]";
const std::string kRest =
    "\"set\": [\"CMDDIA=0\"], \"fault\": [\"close:AB00=5\"], \"inPlace\": false, "
    "\"census\": false, \"cadhost\": \"cadhost 1.0.0\"";

// A script is compared by its hash alone, so a copy elsewhere is no change. A module is compared
// by its file and hash but not by the name given to --load, so /n/proxsweep.so with the same hash
// is a change. Several changes are joined by ", ", the script before cadhost.
TEST(Fingerprint, EachChangeIsNamed) {
  struct Case {
    const char* name;
    std::string script, modules, rest, changes;
  } cases[] = {
      {"the same run", kScript, kModules, kRest, ""},
      {"the script copied elsewhere", "{\"file\": \"/x/other.scr\", \"sha256\": \"aa\"}",
       kModules, kRest, ""},
      {"the script's bytes", "{\"file\": \"/w/clean.scr\", \"sha256\": \"ab\"}", kModules, kRest,
       "the script's content"},
      {"a module named otherwise, the same file",
       kScript, "[{\"load\": \"/m/proxsweep.so\", \"file\": \"/m/proxsweep.so\", \"sha256\": \"bb\"}]",
       kRest, ""},
      {"a module rebuilt", kScript,
       "[{\"load\": \"proxsweep\", \"file\": \"/m/proxsweep.so\", \"sha256\": \"bc\"}]", kRest,
       "the modules (--load)"},
      {"a module found elsewhere", kScript,
       "[{\"load\": \"proxsweep\", \"file\": \"/n/proxsweep.so\", \"sha256\": \"bb\"}]", kRest,
       "the modules (--load)"},
      {"--set", kScript, kModules,
       "\"set\": [], \"fault\": [\"close:AB00=5\"], \"inPlace\": false, \"census\": false, "
       "\"cadhost\": \"cadhost 1.0.0\"",
       "--set"},
      {"--fault", kScript, kModules,
       "\"set\": [\"CMDDIA=0\"], \"fault\": [\"close:AB00=6\"], \"inPlace\": false, "
       "\"census\": false, \"cadhost\": \"cadhost 1.0.0\"",
       "--fault"},
      {"--in-place", kScript, kModules,
       "\"set\": [\"CMDDIA=0\"], \"fault\": [\"close:AB00=5\"], \"inPlace\": true, "
       "\"census\": false, \"cadhost\": \"cadhost 1.0.0\"",
       "--in-place"},
      {"cadhost and the script", "null", kModules,
       "\"set\": [\"CMDDIA=0\"], \"fault\": [\"close:AB00=5\"], \"inPlace\": false, "
       "\"census\": false, \"cadhost\": \"cadhost 1.0.1\"",
       "the script's content, cadhost's version"},
  };
  // The logged side is the same in every case, so a reported change comes from the case's own
  // pieces.
  hjson::Value logged = fingerprint(kScript, kModules, kRest);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(cadbatch::fingerprintChanges(logged, fingerprint(c.script, c.modules, c.rest)),
              c.changes);
  }
}

TEST(Fingerprint, ItsRowReadsBack) {
  hjson::Value value = fingerprint(kScript, kModules, kRest), back;
  ASSERT_TRUE(cadbatch::fingerprintOfRow(cadbatch::fingerprintRow(value), &back));
  // Compared as compact text, which covers every nested member at once.
  EXPECT_EQ(hjson::writeCompact(back), hjson::writeCompact(value));
  hjson::Value row;
  std::string error;
  // A row with a path whose fingerprint is a number, not an object: it must not be taken for the
  // fingerprint line.
  ASSERT_TRUE(hjson::parse("{\"path\": \"set/a.json\", \"fingerprint\": 3}", &row, &error));
  EXPECT_FALSE(cadbatch::fingerprintOfRow(row, &back));
}

}  // namespace
