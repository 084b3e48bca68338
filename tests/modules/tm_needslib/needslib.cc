// A module that needs a library the loader cannot find: it never starts.
#include "acutads.h"
#include "rxregsvc.h"

int tmAbsentValue();

extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  if (msg == AcRx::kInitAppMsg) {
    acrxUnlockApplication(appId);
    acutPrintf("\ntm_needslib loaded (%d)", tmAbsentValue());
  }
  return AcRx::kRetOK;
}
