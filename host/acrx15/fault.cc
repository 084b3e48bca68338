// Faults on demand: the catalogue that each library fills at load, the parser of
// OPERATION[:TARGET][#N]=STATUS and the armed faults that operations consult.
#include "acrx15/fault.h"
#include "acrx15/utf8_text.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

namespace hostfault {

// Equals state().faults.size(): add and clear, which change that list, set it too. A plain global
// lets anyGiven() test it inline without a call to state().
size_t gFaultsGiven = 0;

namespace {

struct State {
  std::vector<CatalogEntry> rows;
  std::deque<std::string> texts;  // owns the rows' texts: a library may be unmapped
  std::vector<Fault> faults;
  int heldOff = 0;
  std::string logPath;  // empty: no fault log
};

State& state() {
  static State* s = new State;  // never destroyed; libraries register from static init
  return *s;
}

// A deque's emplace_back leaves earlier elements where they are, so the pointers returned here
// stay valid as more rows come. In a vector, growth would move short strings together with the
// characters they hold inside.
const char* keep(const char* text) {
  if (!text) return nullptr;
  State& s = state();
  s.texts.emplace_back(text);
  return s.texts.back().c_str();
}

// The shapes an operation's faults may take (every row under its name counts);
// 0 for an unknown operation.
unsigned shapesOf(const std::string& op) {
  unsigned shapes = 0;
  // A row without shape bits counts as taking a status, so a registered operation never gives the
  // 0 that means unknown.
  for (const CatalogEntry& row : state().rows)
    if (op == row.operation) shapes |= row.shapes ? row.shapes : unsigned{kShapeStatus};
  return shapes;
}

unsigned shapeOf(Fault::Kind kind) {
  switch (kind) {
    case Fault::kStatus: return kShapeStatus;
    case Fault::kNull: return kShapeNull;
    case Fault::kId: return kShapeId;
    case Fault::kChain: return kShapeChain;
    case Fault::kCode: return kShapeCode;
  }
  return 0;
}

// "a status, =null or =@HANDLE": the shapes in words, for a refusal.
std::string shapeWords(unsigned shapes) {
  static const std::pair<unsigned, const char*> kWords[] = {
      {kShapeStatus, "a status"}, {kShapeNull, "=null"},   {kShapeId, "=@HANDLE"},
      {kShapeChain, "=chain:N"},  {kShapeCode, "=code:C"},
  };
  std::vector<const char*> words;
  for (const auto& w : kWords)
    if (shapes & w.first) words.push_back(w.second);
  std::string out;
  for (size_t i = 0; i < words.size(); ++i) {
    if (i > 0) out += i + 1 == words.size() ? " or " : ", ";
    out += words[i];
  }
  return out;
}

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (std::tolower(x) != std::tolower(y)) return false;
  }
  return true;
}

// False when nothing is left from that position on, so that "@" without digits or "chain:" without
// a number is refused. The cast keeps bytes above 127 from reaching the ctype functions as
// negative values, which they do not accept.
bool allOf(const std::string& s, size_t from, int (*pred)(int)) {
  if (from >= s.size()) return false;
  for (size_t i = from; i < s.size(); ++i)
    if (!pred(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

// A decimal number, optionally signed, into [lo, hi].
bool parseDecimal(const std::string& s, int64_t lo, int64_t hi, int64_t* out) {
  size_t from = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
  // At most 18 digits, leading zeros included: the largest such number still fits int64_t, so
  // strtoll cannot overflow and the range check below sees the true value.
  if (!allOf(s, from, ::isdigit) || s.size() - from > 18) return false;
  int64_t v = std::strtoll(s.c_str(), nullptr, 10);
  if (v < lo || v > hi) return false;
  *out = v;
  return true;
}

// Tries the marked forms first (null, @, chain:, code:, 0x) and takes what remains as a decimal.
// On failure *why is set and *f may be partly filled, so the caller must drop it.
bool parseStatus(const std::string& s, Fault* f, std::string* why) {
  if (s.empty()) {
    *why = "no status after '='";
    return false;
  }
  if (s == "null") {
    f->kind = Fault::kNull;
    return true;
  }
  if (s[0] == '@') {
    if (!allOf(s, 1, ::isxdigit)) {
      *why = "\"" + s + "\" is not @ and a hexadecimal handle";
      return false;
    }
    f->kind = Fault::kId;
    f->handle = s.substr(1);
    return true;
  }
  if (s.compare(0, 6, "chain:") == 0 || s.compare(0, 5, "code:") == 0) {
    // Both words begin with 'c'; the second letter tells "chain:" from "code:".
    bool chain = s[1] == 'h';
    std::string number = s.substr(chain ? 6 : 5);
    int64_t v = 0;
    bool ok =
        chain ? parseDecimal(number, 0, 1000000, &v) : parseDecimal(number, -32768, 32767, &v);
    if (!ok) {
      *why = chain ? "chain:N needs a record count from 0 to 1000000"
                   : "code:C needs a 16-bit type code";
      return false;
    }
    f->kind = chain ? Fault::kChain : Fault::kCode;
    f->number = static_cast<int>(v);
    return true;
  }
  f->kind = Fault::kStatus;
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    // Eight digits at most, so the value fits 32 bits. It is kept unsigned in the 64-bit status:
    // 0xFFFFFFFF gives 4294967295, not -1. A bare "0x" does not come here; the decimal parse below
    // refuses it.
    if (!allOf(s, 2, ::isxdigit) || s.size() - 2 > 8) {
      *why = "\"" + s + "\" is not a hexadecimal status from 0x0 to 0xFFFFFFFF";
      return false;
    }
    f->status = static_cast<int64_t>(std::strtoull(s.c_str() + 2, nullptr, 16));
    return true;
  }
  // The range spans signed and unsigned 32-bit numbers, so both -1 and 4294967295 are accepted,
  // and each is stored as written.
  if (!parseDecimal(s, INT32_MIN, UINT32_MAX, &f->status)) {
    *why = "\"" + s +
           "\" is not a status (a decimal or 0x-hexadecimal number, @HANDLE, null, "
           "chain:N or code:C)";
    return false;
  }
  return true;
}

}  // namespace

// A library loaded again (mcadapi with each load of its module) registers its
// rows again: a row already there is not added twice.
void registerOperations(const CatalogEntry* rows, size_t count) {
  State& s = state();
  for (size_t i = 0; i < count; ++i) {
    if (!rows[i].operation) continue;
    std::string library = rows[i].library ? rows[i].library : "";
    bool known = false;
    // A row is known by operation and library together, a null library counting as "". The same
    // operation from two libraries therefore has two rows, whose shapes shapesOf joins.
    for (const CatalogEntry& row : s.rows)
      known = known || (std::string(row.operation) == rows[i].operation &&
                        library == (row.library ? row.library : ""));
    if (!known)
      s.rows.push_back(CatalogEntry{keep(rows[i].operation), keep(rows[i].library),
                                    keep(rows[i].effect), rows[i].shapes});
  }
}

const std::vector<CatalogEntry>& catalog() { return state().rows; }

// Runs as a chain of checks in which an empty why means good so far, so that the first reason
// found is the one reported. The fault is stored only at the end; a refused text changes nothing.
bool add(const std::string& text, std::string* error) {
  std::string why;
  Fault f;
  f.text = text;
  size_t eq = text.find('=');
  if (!hoststrict::validUtf8(text)) {
    why = "not UTF-8 text";
  } else if (eq == std::string::npos) {
    why = "no '=STATUS'";
  } else {
    std::string left = text.substr(0, eq);
    size_t colon = left.find(':');
    // The first ':' ends the operation and the last '#' starts the count, so a target may hold a
    // '#' when a count follows: "open:a#b#2=null" has its colon at 4 and its hash at 8, which
    // gives target "a#b" and nth 2.
    size_t hash = left.rfind('#');
    if (hash != std::string::npos && colon != std::string::npos && hash < colon)
      hash = std::string::npos;  // a '#' inside the operation name: not a count
    // npos is the largest size_t, so the minimum is whichever mark is present, and with neither
    // substr takes the whole left side.
    size_t opEnd = std::min(colon, hash);
    f.operation = left.substr(0, opEnd);
    if (colon != std::string::npos)
      f.target =
          left.substr(colon + 1, (hash == std::string::npos ? left.size() : hash) - colon - 1);
    if (f.operation.empty()) {
      why = "no operation before '='";
    } else if (colon != std::string::npos && f.target.empty()) {
      why = "no target after ':'";
    } else if (hash != std::string::npos) {
      int64_t n = 0;
      std::string count = left.substr(hash + 1);
      // The digit test comes first because parseDecimal alone would accept a sign, as in "#+2".
      if (!allOf(count, 0, ::isdigit) || !parseDecimal(count, 1, INT32_MAX, &n))
        why = "#N needs a call number from 1";
      else
        f.nth = static_cast<int>(n);
    }
    unsigned shapes = why.empty() ? shapesOf(f.operation) : 0;
    if (why.empty() && shapes == 0)
      why = "unknown operation \"" + f.operation + "\" (cadhost --help-faults lists them)";
    if (why.empty()) parseStatus(text.substr(eq + 1), &f, &why);
    // Checked after parseStatus, which is what sets the kind.
    if (why.empty() && !(shapes & shapeOf(f.kind)))
      why = f.operation + " takes " + shapeWords(shapes) + ", not " +
            (f.kind == Fault::kStatus ? std::string("a status") : "=" + text.substr(eq + 1));
  }
  if (!why.empty()) {
    // Refused text is shown as a JSON string would hold it, so that no raw byte
    // reaches the terminal.
    if (error) *error = "bad fault " + hoststrict::jsonString(text) + ": " + why;
    return false;
  }
  // May move the faults already stored, so a pointer that fire returned must not be kept across an
  // add.
  state().faults.push_back(std::move(f));
  gFaultsGiven = state().faults.size();
  return true;
}

// The catalogue and the hold-off depth stay as they are: libraries need not register again, and a
// HoldOff still alive keeps its effect.
void clear() {
  state().faults.clear();
  gFaultsGiven = 0;
  state().logPath.clear();
}

const std::vector<Fault>& faults() { return state().faults; }

std::string logText() {
  // Fault texts are UTF-8 (add refuses others), so jsonString gives valid JSON.
  std::string out;
  for (const Fault& f : state().faults)
    out += "{\"fault\":" + hoststrict::jsonString(f.text) +
           ",\"met\":" + std::to_string(f.matched) + ",\"fired\":" + std::to_string(f.fired) +
           "}\n";
  return out;
}

namespace {

bool writeFile(const std::string& path, const std::string& text, std::string* error) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  bool ok = file != nullptr;
  if (ok) ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // Saved before fclose, which may change errno. fclose also writes out what is still buffered, so
  // a full disk may show only there; its error counts only if nothing failed earlier.
  int saved = errno;
  if (file && std::fclose(file) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  if (!ok && error) *error = "cannot write fault log " + path + ": " + std::strerror(saved);
  return ok;
}

}  // namespace

bool openLog(const std::string& path, std::string* error) {
  if (!writeFile(path, "", error)) return false;
  // Set only once the file could be created, so a refused path leaves the earlier setting in
  // force.
  state().logPath = path;
  return true;
}

bool writeLog(std::string* error) {
  const State& s = state();
  if (s.logPath.empty()) return true;
  // Opening with "w" empties the file, so each call replaces the log with the current counts
  // instead of adding to it.
  return writeFile(s.logPath, logText(), error);
}

void holdOff() { ++state().heldOff; }
void resume() {
  // A resume without a holdOff is ignored, so the depth never drops below zero.
  if (state().heldOff > 0) --state().heldOff;
}

// Looks at the operation only, not at target or count, so true means that fire is worth calling,
// not that a fault will fire.
bool armed(const char* operation) {
  const State& s = state();
  if (s.faults.empty() || s.heldOff > 0) return false;
  for (const Fault& f : s.faults)
    if (f.operation == operation) return true;
  return false;
}

const Fault* fire(const char* operation, const std::vector<std::string>& targets) {
  if (state().heldOff > 0) return nullptr;
  const Fault* fired = nullptr;
  for (Fault& f : state().faults) {
    if (f.operation != operation) continue;
    if (!f.target.empty()) {
      bool hit = false;
      for (const std::string& t : targets)
        if (equalsIgnoringCase(t, f.target)) {
          hit = true;
          break;
        }
      if (!hit) continue;
    }
    // Counted even when an earlier fault has already fired for this call. With "op#2" and "op"
    // armed in that order, call 1 fires the second and call 2 the first; both then have matched 2
    // and fired 1.
    ++f.matched;
    if (!fired && (f.nth == 0 || f.matched == f.nth)) {
      fired = &f;
      ++f.fired;
    }
  }
  return fired;
}

const Fault* fire(const char* operation, std::initializer_list<std::string> targets) {
  // Spares copying the targets into a vector when no fault could match.
  if (!armed(operation)) return nullptr;
  return fire(operation, std::vector<std::string>(targets));
}

}  // namespace hostfault
