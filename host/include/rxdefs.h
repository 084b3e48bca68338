// Message codes, entry-point results and enumerations of the runtime layer.
#pragma once

namespace AcRx {
// Of a fixed type: a host may send messages that a module does not know.
enum AppMsgCode : int {
  kNullMsg = 0,
  kInitAppMsg = 1,
  kUnloadAppMsg = 2,
  kLoadDwgMsg = 3,
  kUnloadDwgMsg = 4,
};
enum AppRetCode { kRetOK = 0, kRetError = 3 };
// Order of a dictionary walk: 0 by key, 1 in the order the entries were added.
enum DictIterType { kDictSorted = 0, kDictCollated = 1 };
enum Ordering { kLessThan = -1, kEqual = 0, kGreaterThan = 1, kNotOrderable = 2 };
}  // namespace AcRx
