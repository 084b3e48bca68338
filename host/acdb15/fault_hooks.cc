// Faults on the drawing database's operations.
#include "acdb15/fault_hooks.h"

#include <cstdlib>

#include "acdb15/database_data.h"
#include "acdb15/object_state.h"
#include "dbapserv.h"

namespace hostdb {

// A null object gives an empty list. The keyword is found by comparing ids within the object's own
// database, so an object without one gives at most its symbol name and handle.
std::vector<std::string> targetsOf(const AcDbObject* o) {
  std::vector<std::string> t;
  if (!o) return t;
  AcDbStub* s = stubOf(o);
  if (s) t.push_back(handleText(s->handle));
  if (const AcDbSymbolTableRecord* r = AcDbSymbolTableRecord::cast(o))
    t.push_back(AcDbObjectState::name(r));
  if (s && s->database()) {
    AcDbDatabaseData* d = s->database()->data();
    AcDbObjectId id(s);
    if (id == d->blockTable) t.push_back("BlockTable");
    else if (id == d->layerTable) t.push_back("LayerTable");
    else if (id == d->linetypeTable) t.push_back("LinetypeTable");
    else if (id == d->namedObjects) t.push_back("NamedObjects");
  }
  return t;
}

bool statusFault(const char* op, const std::vector<std::string>& targets, Acad::ErrorStatus* es) {
  if (!HOST_FAULT_ARMED(op)) return false;
  const hostfault::Fault* f = hostfault::fire(op, targets);
  // A status of 0 counts as no fault, and *es is left as it was.
  if (!f || f->kind != hostfault::Fault::kStatus || f->status == 0) return false;
  *es = static_cast<Acad::ErrorStatus>(f->status);
  return true;
}

bool statusFaultArmed(const char* op, const AcDbObject* o, Acad::ErrorStatus* es) {
  // Checked before targetsOf, so the list of strings is built only for an armed operation.
  if (!HOST_FAULT_ARMED(op)) return false;
  return statusFault(op, targetsOf(o), es);
}

bool typedStatusFaultArmed(const char* op, const AcDbObject* o, const char* typeName,
                           Acad::ErrorStatus* es) {
  if (!HOST_FAULT_ARMED(op)) return false;
  std::vector<std::string> targets = targetsOf(o);
  // The type name lets a fault match an entity that has no handle yet.
  targets.push_back(typeName);
  return statusFault(op, targets, es);
}

AcDbObjectId faultedId(const hostfault::Fault& f, const AcDbObject* context) {
  if (f.kind != hostfault::Fault::kId) return AcDbObjectId::kNull;
  std::string text = f.handle;
  // The handle is read as hexadecimal with or without its "@": "@1F" gives 31.
  if (!text.empty() && text[0] == '@') text.erase(0, 1);
  AcDbDatabase* db = context ? context->database() : nullptr;
  if (!db && acdbHostApplicationServices()) db = acdbHostApplicationServices()->workingDatabase();
  AcDbObjectId found;
  char* end = nullptr;
  unsigned long long value = std::strtoull(text.c_str(), &end, 16);
  // The whole text must be a number: "1G" stops at the G and leaves the id null, as do zero and
  // the lack of a database.
  if (db && end && *end == '\0' && value != 0)
    db->getAcDbObjectId(found, false, AcDbHandle(value));
  return found;
}

bool lookupFault(const char* op, const char* name, const AcDbObject* context,
                 Acad::ErrorStatus* es, AcDbObjectId* id) {
  if (!HOST_FAULT_ARMED(op)) return false;
  // A null name is matched as an empty one, and the target is the name looked up, not the context
  // object.
  const hostfault::Fault* f = hostfault::fire(op, {std::string(name ? name : "")});
  if (!f) return false;
  if (f->kind == hostfault::Fault::kStatus) {
    if (f->status == 0) return false;
    *es = static_cast<Acad::ErrorStatus>(f->status);
    return true;
  }
  // True with eOk means the caller should take *id as the result, even when it is null.
  if (f->kind != hostfault::Fault::kId && f->kind != hostfault::Fault::kNull) return false;
  *es = Acad::eOk;
  *id = faultedId(*f, context);
  return true;
}

bool idFaultArmed(const char* op, const AcDbObject* o, AcDbObjectId* id) {
  if (!HOST_FAULT_ARMED(op)) return false;
  const hostfault::Fault* f = hostfault::fire(op, targetsOf(o));
  // A status fault is not taken here, because the call gives an id and has no status to return.
  if (!f || (f->kind != hostfault::Fault::kNull && f->kind != hostfault::Fault::kId)) return false;
  *id = faultedId(*f, o);
  return true;
}

}  // namespace hostdb
