// System variables through the editor: read and set in the working drawing.
#include <cstdlib>
#include <cstring>
#include <string>

#include "acad/editor_faults.h"
#include "acdb15/drawing_values.h"
#include "acdb15/open_rules.h"
#include "acdb15/sysvars.h"
#include "acrx15/strict.h"
#include "sdk/deallocation_kinds.h"
#include "acedads.h"
#include "dbapserv.h"
#include "acrx15/out_of_memory.h"

namespace {

// Null without a services object or a working drawing; both calls below then return RTERROR.
AcDbDatabase* workingDatabase() {
  return s_pServices ? s_pServices->workingDatabase() : nullptr;
}

}  // namespace

int acedGetVar(const char* sym, struct resbuf* result) {
  if (auto* f = hostacad::editorFault("acedGetVar", {sym ? sym : ""}))
    if (hostacad::editorFaultFails(f)) return static_cast<int>(f->status);
  AcDbDatabase* db = workingDatabase();
  hostdb::SysVar var;
  if (!sym || !result || !db || !hostdb::getSysVar(db, sym, &var)) return RTERROR;
  if (var.isString) {
    // The caller owns the text and gives it back with free: tracked until it does.
    result->restype = RTSTR;
    result->resval.rstring = hostmemory::copyText(var.text.c_str());
    hoststrict::trackAllocation(result->resval.rstring, hostsdk::kCopyKind,
                                std::string("of the value of system variable ") + sym);
  } else {
    result->restype = RTSHORT;
    result->resval.rint = static_cast<Adesk::Int16>(var.value);
  }
  return RTNORM;
}

int acedSetVar(const char* sym, const struct resbuf* value) {
  if (auto* f = hostacad::editorFault("acedSetVar", {sym ? sym : ""}))
    if (hostacad::editorFaultFails(f)) return static_cast<int>(f->status);
  AcDbDatabase* db = workingDatabase();
  hostdb::SysVar var;
  if (!sym || !value || !db || !hostdb::getSysVar(db, sym, &var)) return RTERROR;
  if (var.isString) {
    if (value->restype != RTSTR || !value->resval.rstring) return RTERROR;
    if (hostdb::refuseValue("acedSetVar", std::string("system variable ") + sym,
                            hostdb::textFault(value->resval.rstring)))
      return RTERROR;
    var.text = value->resval.rstring;
  } else if (value->restype == RTSHORT) {
    var.value = value->resval.rint;
  } else if (value->restype == RTLONG && value->resval.rlong >= INT16_MIN &&
             value->resval.rlong <= INT16_MAX) {
    var.value = value->resval.rlong;
  } else {
    return RTERROR;
  }
  if (hostdb::refuseWhileSaving(db, "acedSetVar", std::string("system variable ") + sym))
    return RTERROR;
  hostdb::setSysVar(db, sym, var);
  return RTNORM;
}
