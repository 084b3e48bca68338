/*
 * Masks and shifts that read failure and code from a status word.
 */
#include "wire_status.h"

bool statusFailed(AmiStatus status) {
  return (status & 0x80000000u) != 0 && (status & 0x3FFE0000u) != 0;
}

// For example, 0x90600000 shifts to 0x4830 and masks to 0x830.
Adesk::UInt32 statusCode(AmiStatus status) { return (status >> 17) & 0x1FFFu; }
