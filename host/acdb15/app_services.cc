// The host's services object and its working database.
#include "dbapserv.h"

namespace {
AcDbHostApplicationServices gServices;
}

AcDbHostApplicationServices* s_pServices = &gServices;

AcDbHostApplicationServices::~AcDbHostApplicationServices() = default;
AcDbDatabase* AcDbHostApplicationServices::workingDatabase() const { return mWorkingDatabase; }
void AcDbHostApplicationServices::setWorkingDatabase(AcDbDatabase* db) { mWorkingDatabase = db; }
