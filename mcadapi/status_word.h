// The failure test of the status word, as every caller of this module applies it.
#pragma once
#include "mcadapi.h"

namespace mcadapi {

// Fails when bit 31 is set and any of bits 17 to 29 is set.
inline bool statusFails(AmiStatus status) {
  return (status & 0x80000000u) != 0 && (status & 0x3FFE0000u) != 0;
}

}  // namespace mcadapi
