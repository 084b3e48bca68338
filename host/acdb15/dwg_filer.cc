// The filer interface's own parts.
#include "dbfiler.h"

AcDbDwgFiler::AcDbDwgFiler() = default;
AcDbDwgFiler::~AcDbDwgFiler() = default;
