// The host's application services: which database is the working one.
#pragma once
#include "dbdatabase.h"

class AcDbHostApplicationServices {
 public:
  virtual ~AcDbHostApplicationServices();
  AcDbDatabase* workingDatabase() const;
  void setWorkingDatabase(AcDbDatabase* db);

 private:
  AcDbDatabase* mWorkingDatabase = nullptr;
};

// The host's services object, set by the host at start.
extern AcDbHostApplicationServices* s_pServices;
inline AcDbHostApplicationServices* acdbHostApplicationServices() { return s_pServices; }
