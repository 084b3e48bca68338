/// \file
/// Message codes, entry-point results and enumerations of the runtime layer.
#pragma once

/// The runtime layer's enumerations.
namespace AcRx {
/// A message the host sends a module's acrxEntryPoint. Of a fixed type: a host may
/// send messages that a module does not know.
enum AppMsgCode : int {
  kNullMsg = 0,       ///< no message
  kInitAppMsg = 1,    ///< the module is loaded: register commands and classes
  kUnloadAppMsg = 2,  ///< the module is about to be unloaded: remove them
  kLoadDwgMsg = 3,    ///< a drawing was opened (not sent by this host)
  kUnloadDwgMsg = 4,  ///< a drawing is about to close (not sent by this host)
};
/// What acrxEntryPoint answers. An initialise message that answers kRetError is a
/// module that did not load; an unload message that answers it is unloaded all the
/// same (\ruletable, case `misuse/life: an unload message that answers an error:
/// unloaded all the same`).
enum AppRetCode {
  kRetOK = 0,     ///< done
  kRetError = 3   ///< failed
};
/// Order of a dictionary walk.
enum DictIterType {
  kDictSorted = 0,   ///< by key
  kDictCollated = 1  ///< in the order the entries were added
};
/// The result of AcRxObject::comparedTo.
enum Ordering {
  kLessThan = -1,     ///< before
  kEqual = 0,         ///< equal
  kGreaterThan = 1,   ///< after
  kNotOrderable = 2   ///< no order (what the host's objects answer)
};
}  // namespace AcRx
