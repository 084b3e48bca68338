/*
 * Provides the storage for the shared static tolerance AcGeContext::gTol.
 */
#include "getol.h"

AcGeTol AcGeContext::gTol;
