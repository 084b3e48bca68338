// Finding the host's command stack in the system registry.
#pragma once
#include "accmd.h"

// The entry "ACAD_REGISTERED_COMMANDS" of the system registry when it is an
// AcEdCommandStack; null otherwise. The class descriptor is looked up by name once
// and kept for as long as the module stays loaded.
AcEdCommandStack* findCommandStack();
