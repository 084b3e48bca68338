// The boundary representation library's operations that a fault can reach.
#include "acrx15/fault.h"

namespace {

// Declares to the fault catalog the operations that statusFault is asked about, during static
// initialization. Each name must equal the op string its call passes, or the row describes an
// operation that is not asked for.
const hostfault::CatalogEntry kRows[] = {
    {"setSubentPath", "acbr15",
     "the path is not set: STATUS (TARGET: the handle of the path's last id, or the "
     "component)"},
    {"getBrep", "acbr15",
     "no representation is given: STATUS (TARGET: the component, or the entity's handle)"},
    {"setBrep", "acbr15",
     "the edge traverser does not start: STATUS (TARGET: the component, or the entity's "
     "handle)"},
    {"getEdge", "acbr15",
     "the edge is not filled: STATUS (TARGET: the component, or the entity's handle; #N: "
     "the N-th edge asked for)"},
};

// The row count follows from the array's size.
const hostfault::OperationRegistrar kRegistrar(kRows, sizeof kRows / sizeof kRows[0]);

}  // namespace
