/// \file
/// The system registry and the calls a module makes about itself.
#pragma once
#include "rxdict.h"

/// The system dictionary: "ACAD_REGISTERED_COMMANDS" (the AcEdCommandStack),
/// "ClassDictionary" (the runtime classes) and "ServiceDictionary" (the services,
/// "KernelServices" among them). The host's: never deleted.
AcRxDictionary* acrxSysRegistry();
/// Lets the host unload the module at the UNLOAD command; without it UNLOAD refuses
/// ("it did not allow unloading") and the module stays until the end of the run.
/// \return true; false for a null appId.
bool acrxUnlockApplication(void* appId);
/// Says the module works with several open drawings.
/// \return true; false for a null appId.
bool acrxRegisterAppMDIAware(void* appId);
/// Prints a printf-style message on the command line and ends the host at once:
/// exit status 3, nothing saved, or 2 when it comes after the save (an unload
/// message at the end of the run). Not a contract violation (\ruletable, case
/// `misuse/life: acrx_abort in the unload message after the save`).
[[noreturn]] void acrx_abort(const char* format, ...);

/// The module's exports. acrxEntryPoint is the module's own; the other two come from
/// the link-time support library every module links in.
extern "C" {
/// The module's entry point: the host sends it kInitAppMsg at load and
/// kUnloadAppMsg before the unload, with the module's appId.
/// \par Rule
/// No exception leaves an entry message: an initialise message that throws is a
/// module that did not load; an unload message that throws or answers kRetError is
/// unloaded all the same (\ruletable, case `misuse/life: an exception out of a
/// command that left an object open`).
AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId);
/// The interface version the module was built for (ACRX_API_VERSION); from the
/// support library.
int acrxGetApiVersion();
/// Hands the module the host's table of functions at load; from the support library.
void _SetacrxPtp(void* hostTable);
}

/// The interface version a module is built for; the host refuses any other.
#define ACRX_API_VERSION 15
