// The object pass of a clean run: matching proxy objects give way to erased
// TzCleanedProxy objects.
#pragma once
#include "dbidar.h"

void replaceProxyObjects(const AcDbObjectIdArray& proxyObjectIds, int all, const char* appName);
