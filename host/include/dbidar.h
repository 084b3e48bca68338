/// \file
/// An array of object ids.
#pragma once
#include "acarray.h"
#include "dbid.h"

/// An array of object ids.
typedef AcArray<AcDbObjectId> AcDbObjectIdArray;
