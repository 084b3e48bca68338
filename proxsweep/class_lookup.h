// Finding a runtime class descriptor by name in the host's "ClassDictionary".
#pragma once
#include "rxclass.h"

// The descriptor registered under className, or null.
AcRxClass* lookUpClass(const char* className);
