// A module built for interface version 14: the host refuses it unstarted.
#include "acutads.h"
#include "rxregsvc.h"

extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  if (msg == AcRx::kInitAppMsg) acutPrintf("\ntm_oldapi loaded");
  return AcRx::kRetOK;
}
