// "TRACELIFT": copies the edges of solids, bodies and regions as curves into the
// current space, from a selection or from the drawing's assembly.
#pragma once

void traceliftCommand();
