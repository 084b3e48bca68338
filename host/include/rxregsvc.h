// The system registry and the calls a module makes about itself.
#pragma once
#include "rxdict.h"

// The system dictionary: "ACAD_REGISTERED_COMMANDS", "ClassDictionary", "ServiceDictionary".
AcRxDictionary* acrxSysRegistry();
// The module may be unloaded by the host.
bool acrxUnlockApplication(void* appId);
// The module works with several open drawings.
bool acrxRegisterAppMDIAware(void* appId);
// Ends the host at once with a printf-style message on its command line.
[[noreturn]] void acrx_abort(const char* format, ...);

// The module's exports. acrxEntryPoint is the module's own; the other two come from
// the link-time support library every module links in.
extern "C" {
AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId);
int acrxGetApiVersion();
void _SetacrxPtp(void* hostTable);
}

// The interface version a module is built for; the host refuses any other.
#define ACRX_API_VERSION 15
