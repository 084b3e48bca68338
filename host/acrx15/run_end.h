// How the run ends when a module ends the process itself (acrx_abort, exit): with
// status 3 (nothing saved) while the drawing is not saved yet, with 2 once cadhost
// has saved it, so that 3 always means nothing was saved. Stand-in only.
#pragma once

namespace hostrx {
// cadhost saved the drawing it was asked to save.
void noteDrawingSaved();
bool drawingSaved();
// The status a process ended by a module ends with.
int moduleEndStatus();
}  // namespace hostrx
