// The host's own work on the drawing (the editor's selection, the picture of the
// drawing) is no call of a module: faults are held off while it runs.
#pragma once
#include "acrx15/fault.h"

namespace hostacad {
using HostWork = hostfault::HoldOff;
}  // namespace hostacad
