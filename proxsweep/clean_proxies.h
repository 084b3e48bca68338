// The clean run behind both commands: census, the two walks that collect proxies,
// the object and entity passes, and the report.
#pragma once
#include "dbidar.h"
#include "proxy_census.h"

class AcDbBlockTable;
class AcDbDictionary;

// all nonzero: every proxy; else those of appName. report nonzero: print the table
// and the per-proxy errors.
void cleanProxies(int all, const char* appName, int report);
// Counts and lists every proxy object in the dictionary (open for read) and in the
// dictionaries below it, depth first.
void collectProxyObjects(AcDbDictionary* dictionary, ProxyCensus* census,
                         AcDbObjectIdArray& proxyObjectIds);
// Lists every proxy entity of every block, in scan order.
void collectProxyEntities(AcDbBlockTable* blockTable, AcDbObjectIdArray& proxyEntityIds);
