// The selection walk: the wires of every entity of a selection set.
#pragma once

// Takes a selection (the pick-first one, or one the user makes now) and copies
// the wires of each entity with the identity transform. Failures are reported per
// entity and the walk goes on.
void copySelectionWires();
