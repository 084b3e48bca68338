// The floor of the wireframe copier: for the selected entities it makes the same
// wires and appends them to model space with nothing in between (no edge
// traverser, no boundary representation, the model space record opened once), so
// that the copier's own cost can be told apart from the cost of the wires.
#pragma once
#include "gemat3d.h"

class AcDbEntity;
class AcDbBlockTableRecord;

namespace barewire {

// What one command made, for the transcript's check.
struct WireCount {
  int solids = 0;  // entities whose edges were copied
  int wires = 0;   // wires appended
  int failed = 0;  // wires that could not be placed or appended
};

// Copies the edges of a solid, body or region, or follows a block reference into
// its block with the transform composed on the right; passes over anything else.
// The benchmark drawings hold no block that contains itself, so none is guarded.
void copyWires(const AcDbEntity* entity, const AcGeMatrix3d& xform, AcDbBlockTableRecord* space,
               WireCount& count);

// The command: select, then copy every selected entity's wires into model space.
void bareWireCommand();

// Prints the clocks, the resident size and the heap in use: run before and after
// a command, it tells the command's time and the memory its wires hold.
void bareStatsCommand();

}  // namespace barewire
