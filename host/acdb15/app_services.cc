// The host's services object and its working database.
#include "dbapserv.h"

#include "acdb15/host_drawing.h"
#include "acrx15/module_code.h"
#include "acrx15/strict.h"

namespace {
AcDbHostApplicationServices gServices;
}

AcDbHostApplicationServices* s_pServices = &gServices;

AcDbHostApplicationServices::~AcDbHostApplicationServices() = default;
AcDbDatabase* AcDbHostApplicationServices::workingDatabase() const { return mWorkingDatabase; }
// A module may make a side database the working one for a while, but the host's
// drawing never stops being there: none instead is refused.
void AcDbHostApplicationServices::setWorkingDatabase(AcDbDatabase* db) {
  const hostrx::ModuleCode* code = db ? nullptr : hostrx::runningModuleCode();
  if (code && hostdb::hostDrawing()) {
    hoststrict::violation("setWorkingDatabase", "null",
                          "the working drawing cannot be none (module " + code->name + " in " +
                              code->function + "); refused, the working drawing stays");
    return;
  }
  mWorkingDatabase = db;
}
