// Contract violations and the host allocations a module holds.
#include "acrx15/strict.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <unordered_map>
#include <unordered_set>

#include "acrx15/call_sites.h"
#include "acrx15/console.h"
#include "acrx15/pointer_map.h"
#include "acrx15/violation_stop.h"

namespace hoststrict {
namespace {

// What is known of one pointer a module holds, keyed by its address in State::allocations.
struct Allocation {
  std::string kind;  // copied: the library that named it may be unmapped first
  std::string description;
  Describer describe = nullptr;  // when set, the description is made by it
  uint64_t order;  // when it was handed out, so that reports come in that order
  const void* owner = nullptr;  // set for a lasting one
};

// The bookkeeping shared by the functions here. An address moves between the tables: from
// allocations to forgotten when a command ends without it being given back, and to kept when the
// host holds the block after a give back.
struct State {
  // Counts on when takeViolations empties recent; resetViolations clears both.
  size_t count = 0;
  std::vector<std::string> recent;
  bool quiet = false;
  bool aborted = false;
  bool stopAtViolation = false;
  uint64_t nextOrder = 0;
  std::unordered_map<const void*, Allocation> allocations;
  // Reported at a command's end and forgotten: giving one back later is no new fault.
  std::unordered_set<const void*> forgotten;
  std::vector<std::function<void(const std::string&)>> checks;
  struct KindWay {
    std::string kind;
    std::string rightWay;
    // Null when the host cannot give the kind back itself.
    void (*giveBack)(void*);
  };
  std::vector<KindWay> ways;
  // Holds the describing words as a pointer, not a copy, so lend needs text that outlasts the
  // loan, such as a literal.
  PointerMap<const char*> lent;
  struct Kept {
    std::string what;
    bool array;
  };
  std::unordered_map<const void*, Kept> kept;
  // Gives the order of release, which the hash map cannot; an address is listed once.
  std::vector<void*> keptOrder;  // oldest first
  std::unordered_map<const void*, std::vector<const void*>> lastingOf;  // by owner
  bool wrapped = false;
};

// Given-back copies kept past a command's end, the most recent ones: enough for a
// class that frees a text and writes it at the next save to be seen.
constexpr size_t kKeptPastCommand = 1024;

// Frees the oldest kept blocks until keep remain: with 1030 kept and keep at 1024, the first 6 go.
// The table entry is erased before the block is freed, so an address the heap reuses is not taken
// for one given back. The array flag picks the release that matches how the block was made.
void releaseKept(State& s, size_t keep) {
  if (s.keptOrder.size() <= keep) return;
  size_t drop = s.keptOrder.size() - keep;
  for (size_t i = 0; i < drop; ++i) {
    void* p = s.keptOrder[i];
    auto it = s.kept.find(p);
    if (it == s.kept.end()) continue;
    bool array = it->second.array;
    s.kept.erase(it);
    if (array)
      ::operator delete[](p);
    else
      std::free(p);
  }
  s.keptOrder.erase(s.keptOrder.begin(), s.keptOrder.begin() + static_cast<std::ptrdiff_t>(drop));
}

// Made at first use, so kinds described during another file's static initialisation find it ready
// in whatever order the files are initialised.
State& state() {
  // Never destroyed: checks may run from other libraries' exit paths.
  static State* s = new State;
  return *s;
}

std::string descriptionOf(const void* p, const Allocation& a) {
  return a.describe ? a.describe(p) : a.description;
}

// The result points into a vector and does not survive a later describeKind.
const State::KindWay* wayOf(const std::string& kind) {
  for (const State::KindWay& w : state().ways)
    if (w.kind == kind) return &w;
  return nullptr;
}

// "given back with free; a resbuf goes back with acutRelRb"
std::string wrongWay(const std::string& kind, const char* operation) {
  std::string what = std::string("given back with ") + operation;
  // A kind that nobody described has no right way to name, so the message just says this was not
  // it.
  if (const State::KindWay* w = wayOf(kind)) what += "; a " + kind + " goes back with " + w->rightWay;
  else what += ", which is not the way a " + kind + " goes back";
  return what;
}

// The start of a text for a message, escaped and cut.
std::string quoted(const char* text) {
  std::string out = "\"";
  for (size_t i = 0; text[i] && i < 40; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') out += '\\';
    // Control bytes and those from 0x7F up are written in hex, so a tab becomes \x09 and the
    // message stays one line of plain ASCII.
    if (c < 0x20 || c >= 0x7F) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
    // The dots are added only if a 41st character exists; a text of exactly 40 is shown whole.
    if (i == 39 && text[i + 1]) out += "...";
  }
  return out + "\"";
}


}  // namespace

// Counts and collects the breach even when quiet; printing and stopping happen only when not
// quiet. After setAborted nothing is counted at all.
void violation(const std::string& operation, const std::string& object, const std::string& what) {
  State& s = state();
  if (s.aborted) return;
  std::string line = "contract violation: " + operation + ": " + object + ": " + what;
  ++s.count;
  if (!s.quiet) {
    hostconsole::beginErrorLine();  // in step with the transcript, on a line of its own
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    if (s.stopAtViolation) {
      std::fprintf(stderr, "cadhost: stopped at the first contract violation (--stop-at-violation)\n");
      printBacktrace();
      printSiteOfViolation(true);
      stopRun(2);
    }
  }
  printSiteOfViolation(false);
  s.recent.push_back(std::move(line));
}

size_t violationCount() { return state().count; }

std::vector<std::string> takeViolations() {
  std::vector<std::string> out;
  out.swap(state().recent);
  return out;
}

void resetViolations() {
  state().count = 0;
  state().recent.clear();
}

void setQuiet(bool quiet) { state().quiet = quiet; }

void trackAllocation(const void* p, const char* kind, const std::string& description) {
  if (!p) return;
  if (!kind) kind = "allocation";
  State& s = state();
  // The heap may reuse an address forgotten earlier. A stale mark would let a second give back of
  // the new allocation pass without a report.
  s.forgotten.erase(p);
  s.allocations[p] = Allocation{kind, description, nullptr, s.nextOrder++};
  recordCallSite(p, SiteKind::handedOut);
}

void trackAllocation(const void* p, const char* kind, Describer describe) {
  if (!p) return;
  if (!kind) kind = "allocation";
  State& s = state();
  s.forgotten.erase(p);
  s.allocations[p] = Allocation{kind, std::string(), describe, s.nextOrder++};
  recordCallSite(p, SiteKind::handedOut);
}

// Returns false only for a pointer that is neither tracked nor forgotten. A wrong kind is
// reported, yet the pointer still counts as given back and the result is true.
bool releaseAllocation(const void* p, const char* kind, const char* operation) {
  if (!p) return true;
  if (!kind) kind = "allocation";
  if (!operation) operation = "release";
  State& s = state();
  auto it = s.allocations.find(p);
  if (it == s.allocations.end()) {
    // An allocation already reported at a command's end may come back once without a report; the
    // mark is used up, so a further give back is a violation.
    if (s.forgotten.erase(p)) return true;
    violation(operation, kind, "not a host allocation, or already given back");
    return false;
  }
  if (it->second.kind != kind) {
    violation(operation, it->second.kind + " " + descriptionOf(p, it->second),
              wrongWay(it->second.kind, operation));
  }
  s.allocations.erase(it);
  forgetCallSite(p, SiteKind::handedOut);
  return true;
}

bool isTracked(const void* p) { return state().allocations.count(p) != 0; }

// Does nothing without an owner, as a null owner is what marks an ordinary allocation to be
// reported when the command ends.
void trackLasting(const void* p, const char* kind, const std::string& description,
                  const void* owner) {
  if (!p || !owner) return;
  State& s = state();
  s.forgotten.erase(p);
  s.allocations[p] = Allocation{kind ? kind : "allocation", description, nullptr, s.nextOrder++, owner};
  s.lastingOf[owner].push_back(p);
  recordCallSite(p, SiteKind::handedOut);
}

void ownerGone(const void* owner) {
  State& s = state();
  if (s.lastingOf.empty()) return;
  auto held = s.lastingOf.find(owner);
  if (held == s.lastingOf.end()) return;
  // The list is taken out of the table before anything is reported, so the owner's entry is gone
  // whatever the loop does.
  std::vector<const void*> texts = std::move(held->second);
  s.lastingOf.erase(held);
  for (const void* p : texts) {
    auto it = s.allocations.find(p);
    // Releases do not clean up lastingOf, so a listed address may have been given back or handed
    // out anew since; the owner check leaves the new holder's entry alone.
    if (it == s.allocations.end() || it->second.owner != owner) continue;  // given back
    std::string object = it->second.kind + " " + descriptionOf(p, it->second);
    s.allocations.erase(it);
    violationAbout(p, SiteKind::handedOut);
    violation("delete", object, "not given back when its object was deleted");
    forgetCallSite(p, SiteKind::handedOut);
    // Kept as given back and freed by the host: a late free is seen, not a double free.
    keepGivenBack(const_cast<void*>(p), object, false);
  }
}

void noteWrappedModule() { state().wrapped = true; }
bool wrappedModules() { return state().wrapped; }

void describeKind(const char* kind, const char* rightWay, void (*giveBack)(void*)) {
  // The first description of a kind wins; later ones are ignored.
  if (!kind || !rightWay || wayOf(kind)) return;
  state().ways.push_back(State::KindWay{kind, rightWay, giveBack});
}

bool givenBackWrongly(void* p, const char* operation) {
  State& s = state();
  auto it = s.allocations.find(p);
  if (it == s.allocations.end()) return false;
  // Copied, because giving the block back removes the entry that it refers to.
  std::string kind = it->second.kind;
  std::string object = kind;
  std::string description = descriptionOf(p, it->second);
  if (!description.empty()) object += " " + description;
  violationAbout(p, SiteKind::handedOut);
  violation(operation, object, wrongWay(kind, operation));
  const State::KindWay* w = wayOf(kind);
  // Without a give-back function the pointer is merely untracked and the block itself is left
  // unfreed.
  if (w && w->giveBack) w->giveBack(p);
  else s.allocations.erase(p);
  forgetCallSite(p, SiteKind::handedOut);
  return true;
}

void lend(const void* p, const char* what) {
  if (p) state().lent.put(p, what ? what : "host storage");
}

// Has to be called before the storage is freed; otherwise a new block at that address would be
// taken for lent text.
void unlend(const void* p) { state().lent.erase(p); }

const char* lentAs(const void* p) {
  const char* const* what = state().lent.find(p);
  return what ? *what : nullptr;
}

// Reads p as text for the message, so p must point to a null-terminated string. Nothing is freed
// here.
void refuseLent(const void* p, const char* operation) {
  const char* what = lentAs(p);
  violation(operation, std::string("host text ") + quoted(static_cast<const char*>(p)) + " (" +
                           (what ? what : "host storage") + ")",
            "lent by the host to be read, not the module's to give back; refused");
}

// Takes over the block: releaseKept frees it later, so the caller must not. A block already kept
// stays listed once under its first name, which prevents a double free.
void keepGivenBack(void* p, const std::string& what, bool array) {
  if (!p) return;
  State& s = state();
  if (!s.kept.emplace(p, State::Kept{what, array}).second) return;
  s.keptOrder.push_back(p);
}

// The string belongs to the table and lasts until releaseKept drops the block.
const std::string* givenBackAs(const void* p) {
  const State& s = state();
  if (s.kept.empty()) return nullptr;
  auto it = s.kept.find(p);
  return it == s.kept.end() ? nullptr : &it->second.what;
}

std::string describeAllocation(const void* p) {
  const State& s = state();
  auto it = s.allocations.find(p);
  if (it == s.allocations.end()) return std::string();
  std::string description = descriptionOf(p, it->second);
  return description.empty() ? it->second.kind : it->second.kind + " " + description;
}

std::string allocationKind(const void* p) {
  const State& s = state();
  auto it = s.allocations.find(p);
  return it == s.allocations.end() ? std::string() : it->second.kind;
}

// Includes the lasting allocations, which commandEnded leaves in place, so it need not be zero
// between commands.
size_t outstandingAllocations() { return state().allocations.size(); }

void addCommandEndCheck(std::function<void(const std::string& command)> check) {
  state().checks.push_back(std::move(check));
}

// Runs the registered checks, reports the ordinary allocations still held, then forgets them and
// trims the kept blocks. A check may abort the run, so the flag is tested again before each
// further check and before the report.
void commandEnded(const std::string& command) {
  State& s = state();
  if (s.aborted) return;
  for (size_t i = 0; i < s.checks.size() && !s.aborted; ++i) s.checks[i](command);
  if (s.aborted) return;
  std::vector<std::pair<const void*, const Allocation*>> left;
  left.reserve(s.allocations.size());
  for (const auto& entry : s.allocations)
    if (!entry.second.owner) left.emplace_back(entry.first, &entry.second);
  // The table has no useful order of its own; sorting by hand-out number makes the reports come
  // out the same from run to run.
  std::sort(left.begin(), left.end(),
            [](const std::pair<const void*, const Allocation*>& a,
               const std::pair<const void*, const Allocation*>& b) {
              return a.second->order < b.second->order;
            });
  for (const auto& entry : left) {
    const Allocation* a = entry.second;
    std::string object = a->kind;
    std::string description = descriptionOf(entry.first, *a);
    if (!description.empty()) object += " " + description;
    violationAbout(entry.first, SiteKind::handedOut);
    violation(command, object, "not given back when the command returned");
  }
  // Starts after the reports are finished, since left holds pointers into the table that these
  // erasures end.
  for (const auto& entry : left) {
    s.forgotten.insert(entry.first);
    forgetCallSite(entry.first, SiteKind::handedOut);
    s.allocations.erase(entry.first);
  }
  releaseKept(s, kKeptPastCommand);
}

void setStopAtViolation(bool stop) {
  state().stopAtViolation = stop;
  setRecordCallSites(stop);
}

// Nothing here clears the flag. From then on violations are dropped and commandEnded returns at
// once, while allocations are still tracked.
void setAborted() { state().aborted = true; }
bool aborted() { return state().aborted; }

}  // namespace hoststrict
