// Host objects whose delete is watched (iterators, runtime dictionaries): their
// class's operator new and delete come here. A deleted one keeps its memory, up
// to a limit, holding a stand-in of its class in a dead state, so that another
// delete or a call through it is a violation and not a use after free (as for
// drawing objects and boundary-representation entities). Stand-in only.
#pragma once
#include <cstddef>
#include <string>

namespace hoststrict {

void* allocateWatched(size_t size);
// From the destructor of a live one: gives back its tracked allocation (kind, as
// trackAllocation) and remembers its description for the messages after it.
void destroyingWatched(const void* p, const char* kind);
// From operator delete: keeps p's memory. The caller then builds the dead stand-in
// in it (again, after a second delete).
void keepDeleted(void* p);
// A call through, or a delete of, a deleted one: the violation, naming what it
// was; noun is its kind with its article ("an iterator").
void reportDeletedUse(const char* operation, const void* p, const char* noun);

}  // namespace hoststrict
