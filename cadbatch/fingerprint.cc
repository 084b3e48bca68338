#include "cadbatch/fingerprint.h"

#include <sys/wait.h>
#include <filesystem>

#include "cadbatch/cadhost_once.h"
#include "cadbatch/file_digest.h"
#include "host/acad/module_search.h"

namespace fs = std::filesystem;

namespace cadbatch {
namespace {

// Seconds cadhost --version may take on a loaded machine.
constexpr double kVersionSeconds = 60;

hjson::Value stringList(const std::vector<std::string>& texts) {
  hjson::Value list = hjson::Value::array();
  for (const std::string& text : texts) list.append(hjson::Value::string(text));
  return list;
}

// The member as one-line text, "null" when absent: what two fingerprints compare.
std::string memberText(const hjson::Value& value, const std::string& key) {
  const hjson::Value* member = value.find(key);
  return member ? hjson::writeCompact(*member) : "null";
}

// Files (one, or a list) by their bytes and, withPlace, the file found; the names
// given are left out.
std::string filesText(const hjson::Value* files, bool withPlace) {
  if (!files) return "null";
  std::string text;
  const std::vector<hjson::Value> one = {*files};
  for (const hjson::Value& file : files->isArray() ? files->items() : one)
    text += (withPlace ? memberText(file, "file") : "") + memberText(file, "sha256") + ";";
  return text;
}

bool digested(const std::string& given, const std::string& file, hjson::Value* entry,
              std::string* error) {
  std::string digest;
  if (!sha256OfFile(file, &digest, error)) return false;
  std::error_code ec;
  fs::path absolute = fs::absolute(file, ec).lexically_normal();
  *entry = hjson::Value::object();
  if (!given.empty()) entry->set("load", hjson::Value::string(given));
  entry->set("file", hjson::Value::string(ec ? file : absolute.string()));
  entry->set("sha256", hjson::Value::string(digest));
  return true;
}

}  // namespace

bool runFingerprint(const Options& options, const std::string& cadhost, hjson::Value* fingerprint,
                    std::string* error) {
  hjson::Value script = hjson::Value::null();
  if (!options.census && !digested("", options.script, &script, error)) return false;
  hjson::Value modules = hjson::Value::array();
  for (const std::string& load : options.loads) {
    // A module that cannot be found or read is the check before the set's to
    // refuse; here it counts as no file.
    std::string file, reason, unread;
    hjson::Value entry;
    if (!hostacad::findModuleFile(load, &file, &reason) || !digested(load, file, &entry, &unread)) {
      entry = hjson::Value::object();
      entry.set("load", hjson::Value::string(load));
      entry.set("file", hjson::Value::null());
      entry.set("sha256", hjson::Value::null());
    }
    modules.append(std::move(entry));
  }
  CadhostOnce version;
  if (!runCadhostOnce({cadhost, "--version"}, kVersionSeconds, &version, error)) return false;
  if (version.interrupted || !WIFEXITED(version.waitStatus) ||
      WEXITSTATUS(version.waitStatus) != 0) {
    *error = "cadhost --version: " + whatCadhostSaid(version, kVersionSeconds);
    return false;
  }
  std::string versionLine = version.out.substr(0, version.out.find('\n'));
  *fingerprint = hjson::Value::object();
  fingerprint->set("script", std::move(script));
  fingerprint->set("modules", std::move(modules));
  fingerprint->set("set", stringList(options.sets));
  fingerprint->set("fault", stringList(options.faults));
  fingerprint->set("inPlace", hjson::Value::boolean(options.inPlace));
  fingerprint->set("census", hjson::Value::boolean(options.census));
  fingerprint->set("cadhost", hjson::Value::string(versionLine));
  return true;
}

hjson::Value fingerprintRow(const hjson::Value& fingerprint) {
  hjson::Value row = hjson::Value::object();
  row.set("fingerprint", fingerprint);
  return row;
}

bool fingerprintOfRow(const hjson::Value& row, hjson::Value* fingerprint) {
  const hjson::Value* value = row.isObject() ? row.find("fingerprint") : nullptr;
  if (!value || !value->isObject()) return false;
  *fingerprint = *value;
  return true;
}

std::string fingerprintChanges(const hjson::Value& logged, const hjson::Value& now) {
  enum Kind { kValue, kContent, kFiles };  // kFiles: the files found and their bytes
  struct Part {
    const char* key;
    const char* words;
    Kind kind;
  };
  // The script counts by its bytes alone (a copy elsewhere is the same script); a
  // module by the file cadhost loads too.
  static const Part kParts[] = {
      {"script", "the script's content", kContent},
      {"modules", "the modules (--load)", kFiles},
      {"set", "--set", kValue},
      {"fault", "--fault", kValue},
      {"inPlace", "--in-place", kValue},
      {"census", "--census", kValue},
      {"cadhost", "cadhost's version", kValue},
  };
  std::string changes;
  for (const Part& part : kParts) {
    bool same = part.kind == kValue ? memberText(logged, part.key) == memberText(now, part.key)
                                    : filesText(logged.find(part.key), part.kind == kFiles) ==
                                          filesText(now.find(part.key), part.kind == kFiles);
    if (same) continue;
    if (!changes.empty()) changes += ", ";
    changes += part.words;
  }
  return changes;
}

}  // namespace cadbatch
