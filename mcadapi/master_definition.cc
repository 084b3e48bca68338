// The master definition of a drawing's assembly.
#include <cstring>

#include "assembly_node.h"
#include "call_faults.h"
#include "dbapserv.h"
#include "drawingfile/drawing_file.h"

AmiStatus amiGetMasterCompDef(AmiCompDefKey*& defKey, AcDbDatabase* db, const char* name) {
  using namespace mcadapi;
  // The fault is taken before the arguments are checked, so it can fire even without a drawing or
  // with a wrong name. A null name becomes an empty target, since a std::string cannot be built
  // from null.
  CallFault fault = callFault("amiGetMasterCompDef", name ? name : "");
  if (fault.action == CallFault::kFail) return fault.status;
  if (fault.action == CallFault::kNull) {
    defKey = nullptr;
    return 0;
  }
  if (!db) db = s_pServices ? s_pServices->workingDatabase() : nullptr;
  if (!db) return amiFailure(kAmiNoDatabaseCode);
  if (!name || std::strcmp(name, kMasterName) != 0) return amiFailure(kAmiNoMasterCode);
  KeyData data;
  // With this set, amiIsCompDefLeafNode answers 0 without reading node, which may be null.
  data.master = true;
  data.db = db;
  data.node = hostdb::drawingAssembly(db);  // null: a drawing without assembly
  data.name = kMasterName;
  defKey = newDefKey(data);
  return fault.finish(0);
}
