// Output on the command line and result-buffer storage.
#pragma once
#include "adsdef.h"

// printf-style output on the command line.
int acutPrintf(const char* format, ...);
// A new record of the type; released with acutRelRb.
struct resbuf* acutNewRb(int type);
// Releases a whole chain.
int acutRelRb(struct resbuf* rb);
