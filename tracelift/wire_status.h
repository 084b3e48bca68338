// The status word of the wireframe walks, shared with the assembly module: its
// module values and the failure test applied to it.
#pragma once
#include "mcadapi.h"

// The walks' own failure: bit 31 set, code field 0x830.
constexpr AmiStatus kWireFailed = 0x90600000u;
// The code of the children query's failure when the assembly has no components.
constexpr Adesk::UInt32 kNoChildrenCode = 0x7E8u;

// True when bit 31 is set and any of bits 17 to 29 is set.
bool statusFailed(AmiStatus status);
// Bits 17 to 29 as a 13-bit number.
Adesk::UInt32 statusCode(AmiStatus status);
// The status as "%d" prints it: the word read as a signed 32-bit number.
inline Adesk::Int32 statusNumber(AmiStatus status) { return static_cast<Adesk::Int32>(status); }
