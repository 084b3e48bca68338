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
bool isTracked(const void* p);
// The kind it was handed out as, or "" when p is not tracked.
std::string allocationKind(const void* p);
size_t outstandingAllocations();

// Checks run when a command function returns (open objects, allocations not given
// back, ...). Each library registers its own once; commandEnded runs them all with
// the command's name, and reports allocations still outstanding, then forgets them.
void addCommandEndCheck(std::function<void(const std::string& command)> check);
void commandEnded(const std::string& command);

// Set by acrx_abort: after it no check runs.
void setAborted();
bool aborted();

}  // namespace hoststrict
