// A module without acrxGetApiVersion: the host cannot tell what it was built for.
#include "acutads.h"
#include "rxregsvc.h"

extern "C" void _SetacrxPtp(void*) {}

extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  if (msg == AcRx::kInitAppMsg) acutPrintf("\ntm_noversion loaded");
  return AcRx::kRetOK;
}
