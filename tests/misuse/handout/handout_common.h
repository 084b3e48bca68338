// What the handout area's commands share: the drawing, layer 0, a new runtime
// dictionary, and adding a command.
#pragma once
#include "accmd.h"
#include "dbapserv.h"
#include "dbdatabase.h"
#include "dbdict.h"
#include "dbsymtb.h"
#include "rxclass.h"
#include "rxdict.h"

namespace handout {

AcDbDatabase* drawing();
AcDbLayerTableRecord* openLayerZero();  // open for read, or null
AcRxDictionary* newRuntimeDictionary();  // null when the kernel makes none
AcEdCommandStack* commandStack();
void add(AcEdCommandStack* stack, const char* name, AcRxFunctionPtr function);

void addTextCommands(AcEdCommandStack* stack);
void addDeleteCommands(AcEdCommandStack* stack);
void addKeeperCommands(AcEdCommandStack* stack);
void addKeeperClass();
void removeKeeperClass();

}  // namespace handout
