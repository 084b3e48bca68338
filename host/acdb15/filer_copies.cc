/*
 * Follows strings across the border between filers and module code. readOwnString raises a
 * per-thread count around the filer's read, and trackReadCopy passes over copies made while it is
 * raised. writesGivenBack looks a pointer up among the copies already given back and reports a
 * match.
 */
#include "acdb15/filer_copies.h"

#include "acdb15/object_state.h"
#include "acrx15/strict.h"
#include "dbfiler.h"
#include "sdk/deallocation_kinds.h"

namespace hostdb {
namespace {
// A depth and not a flag, so that an inner read that ends leaves an outer one on the same thread
// marked.
thread_local int tOwnReads = 0;
}

Acad::ErrorStatus readOwnString(AcDbDwgFiler* filer, char** value) {
  ++tOwnReads;
  Acad::ErrorStatus es = filer->readString(value);
  --tOwnReads;
  return es;
}

void trackReadCopy(const char* text, const AcDbObject* subject) {
  // A copy read for no known object (a copy filer's) is left to the module.
  if (!text || !subject || tOwnReads || !hoststrict::wrappedModules()) return;
  hoststrict::trackLasting(text, hostsdk::kCopyKind, "read by readString for " + describe(subject),
                           subject);
}

bool writesGivenBack(const char* text, const AcDbObject* subject) {
  const std::string* was = text ? hoststrict::givenBackAs(text) : nullptr;
  if (!was) return false;
  hoststrict::violation("writeString", subject ? describe(subject) : std::string("filer"),
                        "writes " + *was + ", which the module already gave back; refused");
  return true;
}

}  // namespace hostdb
