// Where each object was opened or made and each copy handed out, kept only in a run
// that stops at its first violation (cadhost --stop-at-violation): the report of an
// object left open or a copy never given back comes at the command's end, far from
// the module's line, so it also shows the backtrace of the call that opened or got
// it. Off, each hook is one test of a flag. Stand-in only.
#pragma once

namespace hoststrict {

void setRecordCallSites(bool on);
bool recordingCallSites();

// Records the current call stack as where p was opened, made (an object's new) or
// handed out (a copy, or an object taken out of its drawing); a later record of the
// same kind replaces it.
enum class SiteKind { opened, made, handedOut };
void recordCallSite(const void* p, SiteKind kind);
void forgetCallSite(const void* p, SiteKind kind);
void forgetCallSites(const void* p);

// The next violation printed is about p: under --stop-at-violation it also prints
// where p was opened, made or handed out ("opened at:", ...), when recorded.
void violationAbout(const void* p, SiteKind kind);
// Prints (when print) the site the violation is about, and forgets that it was asked.
void printSiteOfViolation(bool print);

}  // namespace hoststrict
