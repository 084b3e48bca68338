// A module that calls a function the host does not have: its link must fail and
// name the function (the kit links with -z defs), rather than its load.
#include "rxregsvc.h"

extern "C" int acutHostLacksThisFunction(int);

extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  if (msg == AcRx::kInitAppMsg) {
    acrxUnlockApplication(appId);
    acrxRegisterAppMDIAware(appId);
    return acutHostLacksThisFunction(1) ? AcRx::kRetOK : AcRx::kRetError;
  }
  return AcRx::kRetOK;
}
