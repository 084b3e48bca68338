// The strict host: reports every breach of the host's rules as a contract
// violation on standard error, and tracks the host allocations a module must give
// back. Stand-in only; modules never see this header.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace hoststrict {

// Reports one breach: "contract violation: OPERATION: OBJECT: WHAT" on standard
// error, and counts it.
void violation(const std::string& operation, const std::string& object, const std::string& what);
size_t violationCount();
// The violations reported since the last call (for unit tests); the count stays.
std::vector<std::string> takeViolations();
void resetViolations();
// When set, violations are collected but not printed (unit tests that expect one).
void setQuiet(bool quiet);

// A host allocation handed to a module: an iterator, a result-buffer chain, a
// selection set, a runtime dictionary, an mcadapi key, name or array, a boundary
// representation entity. kind names it in messages ("iterator", "resbuf", ...).
void trackAllocation(const void* p, const char* kind, const std::string& description);
// Gives it back; an unknown or already released pointer is a violation named by
// operation ("acutRelRb", "delete", ...). Returns false in that case.
bool releaseAllocation(const void* p, const char* kind, const char* operation);
// As trackAllocation, with the description made only when a message needs it, by
// describe from the allocation itself (alive then, as it is not given back): no
// text is built per allocation. describe lives in a host library, never unmapped.
typedef std::string (*Describer)(const void* p);
void trackAllocation(const void* p, const char* kind, Describer describe);
bool isTracked(const void* p);
// A host allocation that outlives the command, held by owner (a module class's
// text that readString handed out, kept in its object): not reported at a
// command's end; ownerGone reports the ones its owner still holds when it goes.
void trackLasting(const void* p, const char* kind, const std::string& description,
                  const void* owner);
void ownerGone(const void* owner);
// Set when a module linked with the free wraps is loaded: only then can the host
// see a module give its copies back.
void noteWrappedModule();
bool wrappedModules();
// How a kind goes back ("acutRelRb", "free", "delete", ...), for the message when
// a module gives one back another way; giveBack, when given, gives one back that
// way (the host's own release, which untracks it), so that a wrong way costs a
// violation and not the heap. Each library describes its kinds once.
void describeKind(const char* kind, const char* rightWay, void (*giveBack)(void* p) = nullptr);
struct KindDescription {  // describes a kind from a library's static initialisation
  KindDescription(const char* kind, const char* rightWay, void (*giveBack)(void* p) = nullptr) {
    describeKind(kind, rightWay, giveBack);
  }
};
// A host allocation p that a module gave back with operation, which is not its
// kind's way: reported naming both, then given back the right way when the host
// can (else only untracked). Returns false when p is no host allocation.
bool givenBackWrongly(void* p, const char* operation);

// Host storage lent to a module to read (a record's name, a proxy's application):
// never the module's to free. lend registers p (again costs a probe), unlend
// forgets it before the storage goes. what says what it is ("the name of a symbol
// table record"). lentAs gives what, or null when p is not lent.
void lend(const void* p, const char* what);
void unlend(const void* p);
const char* lentAs(const void* p);
// free (or delete[]) of lent storage: reported; the caller then leaves it alone.
void refuseLent(const void* p, const char* operation);
// A host copy (a text, an mcadapi array) that the module gave back: kept out of
// the heap until the command ends (the most recent ones a while longer), so that a
// second give back, or a write of it the module asks for, is seen and not a
// double free. what names it for messages; array: made with new[] (else malloc),
// and so freed at the end (by the host: the module may be unloaded by then).
void keepGivenBack(void* p, const std::string& what, bool array);
// What a kept copy was ("copy of host text of the name of ..."), or null.
const std::string* givenBackAs(const void* p);
// "copy of host text of the name of AcDbLayerTableRecord 10", or "" when p is not tracked.
std::string describeAllocation(const void* p);

// The kind it was handed out as, or "" when p is not tracked.
std::string allocationKind(const void* p);
size_t outstandingAllocations();

// Checks run when a command function returns (open objects, allocations not given
// back, ...). Each library registers its own once; commandEnded runs them all with
// the command's name, and reports allocations still outstanding, then forgets them.
void addCommandEndCheck(std::function<void(const std::string& command)> check);
void commandEnded(const std::string& command);

// When set (cadhost --stop-at-violation), the first violation printed ends the
// run at once with exit status 2 and a backtrace of the call that broke the rule;
// nothing is saved.
void setStopAtViolation(bool stop);

// Set by acrx_abort: after it no check runs.
void setAborted();
bool aborted();

}  // namespace hoststrict
