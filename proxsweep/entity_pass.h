// The entity pass of a clean run: every proxy entity is counted, and the matching
// ones become block references to new anonymous blocks holding their graphics.
#pragma once
#include "dbidar.h"
#include "proxy_census.h"

class AcDbBlockTable;

// blockTable is open for write. Layers unlocked on the way go into unlockedLayerIds.
void convertProxyEntities(const AcDbObjectIdArray& proxyEntityIds, AcDbBlockTable* blockTable,
                          AcDbObjectId paperSpaceId, int all, const char* appName, int report,
                          ProxyCensus* census, AcDbObjectIdArray& unlockedLayerIds);
// Locks again the layers that the entity pass unlocked.
void relockLayers(const AcDbObjectIdArray& unlockedLayerIds);
