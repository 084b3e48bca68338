// The recorded call sites of opens, makes and hand-outs.
#include "acrx15/call_sites.h"

#include <execinfo.h>

#include <cstdio>
#include <unordered_map>
#include <vector>

#include "acrx15/violation_stop.h"

namespace hoststrict {
namespace {

using Frames = std::vector<void*>;

// Keeps one backtrace for each pointer and kind, filled only while recording is on. violationAbout
// notes which pointer the next violation concerns, and printSiteOfViolation looks up its stack,
// writes it to standard error and clears the note. The pointers serve only as keys and are not
// followed, so an entry can be printed after its object is gone.
struct Sites {
  bool on = false;
  std::unordered_map<const void*, Frames> byKind[3];  // SiteKind's order
  const void* subject = nullptr;
  SiteKind subjectKind = SiteKind::opened;
};

Sites& sites() {
  static Sites* s = new Sites;  // never destroyed: objects may go after exit starts
  return *s;
}

std::unordered_map<const void*, Frames>& mapOf(SiteKind kind) {
  // The enum value is the array index, so a new SiteKind needs a larger byKind.
  return sites().byKind[static_cast<int>(kind)];
}

const char* labelOf(SiteKind kind) {
  switch (kind) {
    case SiteKind::opened: return "opened at";
    case SiteKind::made: return "made at";
    case SiteKind::handedOut: return "handed out at";
  }
  return "recorded at";
}

}  // namespace

void setRecordCallSites(bool on) { sites().on = on; }
bool recordingCallSites() { return sites().on; }

void recordCallSite(const void* p, SiteKind kind) {
  if (!sites().on || !p) return;
  void* frames[32];
  // At most 32 frames are kept; a deeper stack loses its outermost callers.
  int n = backtrace(frames, 32);
  // Frame 0 is this function: the stack starts at its caller.
  mapOf(kind)[p] = Frames(frames + (n > 1 ? 1 : n), frames + n);
}

void forgetCallSite(const void* p, SiteKind kind) {
  if (sites().on) mapOf(kind).erase(p);
}

void forgetCallSites(const void* p) {
  if (!sites().on) return;
  for (auto& map : sites().byKind) map.erase(p);
}

void violationAbout(const void* p, SiteKind kind) {
  if (!sites().on) return;
  sites().subject = p;
  sites().subjectKind = kind;
}

void printSiteOfViolation(bool print) {
  Sites& s = sites();
  const void* p = s.subject;
  // Cleared before the early returns, so a violation that prints no site cannot pass its pointer
  // on to the next.
  s.subject = nullptr;
  if (!p || !print) return;
  const auto& map = mapOf(s.subjectKind);
  auto it = map.find(p);
  if (it == map.end()) return;
  std::fprintf(stderr, "%s (most recent call first):\n", labelOf(s.subjectKind));
  printFrames(it->second.data(), static_cast<int>(it->second.size()));
}

}  // namespace hoststrict
