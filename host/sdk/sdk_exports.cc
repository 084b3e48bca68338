// Link-time support of every module: the interface version the module was built
// for, and the host's table pointer, which the host hands over before message 1.
#include "rxregsvc.h"

#ifndef HOST_MODULE_API_VERSION
#define HOST_MODULE_API_VERSION ACRX_API_VERSION
#endif

namespace {
void* g_hostTable = nullptr;
}

extern "C" __attribute__((visibility("default"))) int acrxGetApiVersion() {
  return HOST_MODULE_API_VERSION;
}

extern "C" __attribute__((visibility("default"))) void _SetacrxPtp(void* hostTable) {
  g_hostTable = hostTable;
}
