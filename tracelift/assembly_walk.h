// The assembly walk: the wires of every leaf component of the drawing's assembly.
#pragma once
#include "wire_status.h"

// Walks the components of "Designer_Assemblies" depth-first and copies each leaf's
// edges, placed by the component's position; every failed component is reported
// by name and the walk goes on.
void copyAssemblyWires();
// One component, a leaf or a sub-assembly; the key stays the caller's. The result
// of a sub-assembly is that of its last child's walk.
AmiStatus copyComponentWires(AmiCompKey* component);
