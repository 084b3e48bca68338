// The editor's operations that a fault can reach.
#include "acad/editor_faults.h"

#include "adsdef.h"

namespace hostacad {

// False tells the caller to go on with the call: for no fault, for a status of RTNORM, and for
// another kind such as =chain:3 on acedSSNameX.
bool editorFaultFails(const hostfault::Fault* fault) {
  return fault && fault->kind == hostfault::Fault::kStatus && fault->status != RTNORM;
}

namespace {

// A row without shapes takes CatalogEntry's default; acedSSNameX names its own because it accepts
// a chain and a type code besides a status.
const hostfault::CatalogEntry kRows[] = {
    {"acedGetVar", "acad",
     "=STATUS: returns it, the result buffer untouched (TARGET: the variable's name)"},
    {"acedSetVar", "acad",
     "=STATUS: returns it, the variable unchanged (TARGET: the variable's name)"},
    {"acedGetString", "acad", "=STATUS: returns it without prompting; the buffer untouched"},
    {"acedInitGet", "acad", "=STATUS: returns it; no keywords are set up"},
    {"acedGetKword", "acad", "=STATUS: returns it without prompting; the buffer untouched"},
    {"acedSSGet", "acad", "=STATUS: returns it without prompting; no selection set is made"},
    {"acedSSLength", "acad", "=STATUS: returns it; the length untouched"},
    {"acedSSNameX", "acad",
     "=STATUS: returns it, no chain; =chain:N: a chain of N records; =code:C: the third "
     "record has type code C",
     hostfault::kShapeStatus | hostfault::kShapeChain | hostfault::kShapeCode},
    {"acedSSFree", "acad", "=STATUS: returns it; the set is freed all the same"},
};

// Registers the nine rows during static initialization, before any editor call from main can look
// for a fault.
const hostfault::OperationRegistrar kRegistrar(kRows, sizeof kRows / sizeof kRows[0]);

}  // namespace
}  // namespace hostacad
