/*
 * Sorts type codes by closed ranges into string and point holders; no code is both: 1009 holds a
 * string, 1010 a point.
 */
#include "acutil15/group_codes.h"

#include "adsdef.h"

namespace hostutil {
namespace {
bool inRange(int code, int low, int high) { return code >= low && code <= high; }
}  // namespace

bool groupCodeHoldsString(int code) {
  // acutRelRb frees resval.rstring when this is true, so a code whose record holds anything else
  // must stay out.
  return inRange(code, 0, 9) || inRange(code, 100, 109) || inRange(code, 300, 369) ||
         inRange(code, 410, 419) || inRange(code, 999, 1009) || code == RTSTR;
}

bool groupCodeHoldsPoint(int code) {
  return inRange(code, 10, 39) || inRange(code, 210, 239) || inRange(code, 1010, 1039) ||
         code == RTPOINT || code == RT3DPOINT;
}
}  // namespace hostutil
