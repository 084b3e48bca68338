// The utility library's operations that a fault can reach.
#include "acrx15/fault.h"

namespace {

const hostfault::CatalogEntry kRows[] = {
    {"acutNewRb", "acutil15", "=null: no record is made (TARGET: the type code)",
     hostfault::kShapeNull},
};

const hostfault::OperationRegistrar kRegistrar(kRows, sizeof kRows / sizeof kRows[0]);

}  // namespace
