// The runtime library's operations that a fault can reach.
#include "acrx15/fault.h"

namespace {

const hostfault::CatalogEntry kRows[] = {
    {"newAcRxClass", "acrx15", "=null: no descriptor is made or returned (TARGET: the class name)",
     hostfault::kShapeNull},
    {"newAcRxDictionary", "acrx15", "=null: the kernel makes no dictionary", hostfault::kShapeNull},
};

const hostfault::OperationRegistrar kRegistrar(kRows, sizeof kRows / sizeof kRows[0]);

}  // namespace
