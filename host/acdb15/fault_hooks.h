// How the drawing database's operations meet faults on demand: the names an
// object goes by, and the three shapes of fault its calls take. Stand-in only.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "acrx15/fault.h"
#include "dbmain.h"

namespace hostdb {

// Handle, symbol name and container keyword ("BlockTable", "LayerTable",
// "LinetypeTable", "NamedObjects").
std::vector<std::string> targetsOf(const AcDbObject* o);

// A failing status armed for this call: true, with the status in *es.
bool statusFaultArmed(const char* op, const AcDbObject* o, Acad::ErrorStatus* es);
inline bool statusFault(const char* op, const AcDbObject* o, Acad::ErrorStatus* es) {
  return hostfault::anyGiven() && statusFaultArmed(op, o, es);
}
bool statusFault(const char* op, const std::vector<std::string>& targets, Acad::ErrorStatus* es);
// As above, for a call whose targets are the object's and the file's name of its
// type ("line", "solid3d", ...), so that a fault may reach new entities too.
bool typedStatusFaultArmed(const char* op, const AcDbObject* o, const char* typeName,
                           Acad::ErrorStatus* es);
inline bool typedStatusFault(const char* op, const AcDbObject* o, const char* typeName,
                             Acad::ErrorStatus* es) {
  return hostfault::anyGiven() && typedStatusFaultArmed(op, o, typeName, es);
}
// "=@HANDLE" or "=null" armed for a call that gives an id: true, with the id in *id.
bool idFaultArmed(const char* op, const AcDbObject* o, AcDbObjectId* id);
inline bool idFault(const char* op, const AcDbObject* o, AcDbObjectId* id) {
  return hostfault::anyGiven() && idFaultArmed(op, o, id);
}
// A fault on a lookup by name that gives an id: true with a failing status in
// *es, or with *es eOk and the id that "=@HANDLE" or "=null" gives in *id.
bool lookupFault(const char* op, const char* name, const AcDbObject* context,
                 Acad::ErrorStatus* es, AcDbObjectId* id);
// The id an "=@HANDLE" fault gives (null for "=null" or an unknown handle), in the
// database of the context object, else the working database.
AcDbObjectId faultedId(const hostfault::Fault& f, const AcDbObject* context);

}  // namespace hostdb
