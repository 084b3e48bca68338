// The census of a clean run: proxies counted per application, and its report.
#pragma once
#include "rxdict.h"

// Keys are application descriptions, values ApplicationData. The run owns the
// values; the dictionary never deletes them.
typedef AcRxDictionary ProxyCensus;

enum class ProxyKind { kObject, kEntity };

// The key under which a proxy that names no application is counted.
extern const char* const kNoApplicationKey;

// A new, empty census from the kernel: sorted by key, keys case-sensitive. Null
// when the kernel service is missing.
ProxyCensus* newProxyCensus();
// Adds one proxy of the kind under the key (none counts under kNoApplicationKey).
void countProxy(ProxyCensus* census, const char* key, ProxyKind kind);
// Prints the table when report is nonzero; deletes every value and the census.
void printCensusReport(ProxyCensus* census, int report);
