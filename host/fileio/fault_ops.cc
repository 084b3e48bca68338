// The operations of a file's replacement that a fault can reach.
#include "acrx15/fault.h"

namespace {

const hostfault::CatalogEntry kRows[] = {
    {"syncFolder", "fileio",
     "after a file (drawing, picture, census) is renamed into place, its folder's sync "
     "fails with errno STATUS (EIO when not above 0): the file is in place, with a "
     "warning (TARGET: the file's name or path)"},
};

const hostfault::OperationRegistrar kRegistrar(kRows, sizeof kRows / sizeof kRows[0]);

}  // namespace
