/*
 * Tallies proxies by application in a host dictionary and turns the tally into a console table.
 * The kernel that makes the dictionary is reached through two registry lookups; counting then
 * creates a record the first time a key appears and raises one of its two counters. Counting and
 * reporting need a non-null census, and the pointer is dead once the report has run, even with
 * printing turned off.
 */
#include "proxy_census.h"

#include <cstring>
#include <new>

#include "acutads.h"
#include "application_data.h"
#include "rxkernel.h"
#include "rxregsvc.h"

const char* const kNoApplicationKey = "(none)";

ProxyCensus* newProxyCensus() {
  AcRxDictionary* registry = acrxSysRegistry();
  if (!registry) return nullptr;
  AcRxDictionary* services = AcRxDictionary::cast(registry->at("ServiceDictionary"));
  if (!services) return nullptr;
  AcRxKernel* kernel = AcRxKernel::cast(services->at("KernelServices"));
  if (!kernel) return nullptr;
  return kernel->newAcRxDictionary(true, false);
}

void countProxy(ProxyCensus* census, const char* key, ProxyKind kind) {
  if (!key) key = kNoApplicationKey;
  ApplicationData* data = static_cast<ApplicationData*>(census->at(key));
  if (!data) {
    data = new (std::nothrow) ApplicationData();
    // When memory runs out, this proxy goes uncounted and the run continues.
    if (!data) return;
    census->atPut(key, data);
  }
  if (kind == ProxyKind::kObject)
    ++data->objectCount;
  else
    ++data->entityCount;
}

void printCensusReport(ProxyCensus* census, int report) {
  Adesk::UInt32 n = census->numEntries();
  if (n == 0) {
    delete census;
    if (report) acutPrintf("\nNo Proxies were found");
    return;
  }
  int width = 0;
  if (report) {
    for (Adesk::UInt32 i = 1; i <= n; ++i) {
      const char* key = census->keyAt(i);
      // The two extra characters keep a gap after the longest key: 14 characters give a width of
      // 16, to which shorter keys are padded.
      int keyWidth = static_cast<int>(key ? std::strlen(key) : 0) + 2;
      if (keyWidth > width) width = keyWidth;
    }
    acutPrintf("\n%-*sEntities\tObjects", width, "Application");
    acutPrintf("\n%-*s========\t=======", width, "===========");
  }
  long long totalEntities = 0, totalObjects = 0;
  for (Adesk::UInt32 i = 1; i <= n; ++i) {
    ApplicationData* data = static_cast<ApplicationData*>(census->at(i));
    if (!data) continue;
    if (report) {
      const char* key = census->keyAt(i);
      acutPrintf("\n%-*s\t%d\t%d", width, key ? key : "", static_cast<int>(data->entityCount),
                 static_cast<int>(data->objectCount));
      totalEntities += data->entityCount;
      totalObjects += data->objectCount;
    }
    // From here the dictionary holds a dangling pointer, so nothing may look up this entry before
    // the census itself is deleted below.
    delete data;
  }
  if (report) {
    acutPrintf("\n%-*s========\t=======", width, "=====");
    acutPrintf("\n%-*s\t%d\t%d", width, "TOTAL", static_cast<int>(totalEntities),
               static_cast<int>(totalObjects));
    acutPrintf("\n%-*s========\t=======", width, "=====");
  }
  delete census;
}
