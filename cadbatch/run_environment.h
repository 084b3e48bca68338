// What a batch run takes from the machine: the cores it may use, where cadhost is,
// and the time of day its rows record.
#pragma once
#include <string>

namespace cadbatch {

// The cores this process may run on (its affinity), at least 1.
int coresAvailable();

// cadhost lies beside cadbatch, in the build folder and where both are installed.
std::string cadhostPath();

// Seconds since the epoch.
double now();

}  // namespace cadbatch
