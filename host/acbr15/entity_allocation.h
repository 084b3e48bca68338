// The host's storage of boundary representation elements: each one made with new
// is a tracked host allocation, and the memory of a deleted one waits in a
// quarantine, so that a second delete is reported without touching freed memory.
// Stand-in only.
#pragma once
#include <cstddef>
#include <string>

class AcBrEntity;

namespace hostbr {

struct EntityData;

extern const char* const kAllocationKind;  // "boundary representation entity"

void* allocateEntity(size_t size);
void releaseEntity(void* p);
// Told by ~AcBrEntity before its state goes (d is null for a deleted element).
void noteDestroying(const AcBrEntity* e, const EntityData* d);
// True while the quarantine builds the stand-in of a deleted element: its
// constructors then make no state.
bool makingDead();
// What a deleted element was, for messages.
std::string deletedDescription(const void* p);

}  // namespace hostbr
