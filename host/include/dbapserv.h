/// \file
/// The host's application services: which database is the working one.
#pragma once
#include "dbdatabase.h"

/// The host's application services: which database is the working one. The host's
/// own drawing is the working database when a command starts; a command may make a
/// side database the working one for a while.
class AcDbHostApplicationServices {
 public:
  /// The host's own object: never deleted by a module.
  virtual ~AcDbHostApplicationServices();
  /// The working database: the drawing the commands act on.
  AcDbDatabase* workingDatabase() const;
  /// Makes db the working database.
  /// \par Rule
  /// The working drawing is never none: `setWorkingDatabase(nullptr)` from a module is
  /// a contract violation and the working drawing stays (\ruletable, case
  /// `misuse/life: setWorkingDatabase(nullptr)`). A command returns with the working
  /// drawing it started with; the host sets it back, a contract violation (case
  /// `misuse/life: the working drawing left swapped for a side database`).
  void setWorkingDatabase(AcDbDatabase* db);

 private:
  AcDbDatabase* mWorkingDatabase = nullptr;
};

/// The host's services object, set by the host at start.
extern AcDbHostApplicationServices* s_pServices;
/// The host's services object (s_pServices).
inline AcDbHostApplicationServices* acdbHostApplicationServices() { return s_pServices; }
