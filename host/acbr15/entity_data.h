// The state of one boundary representation element, and the library's access to
// it. Stand-in only.
#pragma once
#include <string>

#include "brentity.h"

namespace hostbr {

// Which class an element is; set by the derived class's constructor.
enum class ElementKind { kEntity, kBrep, kEdge };

struct EntityData {
  AcDbFullSubentPath path;  // no ids: no path set
  std::string component;    // the assembly component it was made for, or empty
  ElementKind kind = ElementKind::kEntity;  // of the object, never copied

  // The element's state; null once the element was deleted (its memory waits in
  // the quarantine), which the caller reports.
  static EntityData* of(const AcBrEntity& e) { return e.mData; }
  static EntityData*& slot(AcBrEntity& e) { return e.mData; }

  // Called by AcBrBrep's and AcBrEdge's constructors.
  static void becomes(AcBrEntity& e, ElementKind kind);
  // Copies what names the element: path and component.
  void assign(const EntityData& other);
  bool hasPath() const { return !path.objectIds().isEmpty(); }
};

// Copies ids and paths element by element, reusing the target's storage (the
// edge and path a module reuses for every edge take no new storage).
void copyIds(AcDbObjectIdArray& to, const AcDbObjectIdArray& from);
void copyPath(AcDbFullSubentPath& to, const AcDbFullSubentPath& from);

// "AcBrBrep", "AcBrEdge", ...
const char* className(ElementKind kind);
// "AcBrEdge 1F/2A edge 3, component \"Bolt\"": class, path and component.
std::string describe(const EntityData& d);
// The handle text of an id, "null" for the null id.
std::string idText(AcDbObjectId id);
// The data of an element used after it was deleted: null, with a violation
// naming the operation.
EntityData* liveData(const AcBrEntity& e, const char* operation);
// The strict host's description of a heap element as it is now, made only when a
// message needs it (the tracking of allocateEntity).
std::string describeTracked(const void* p);

}  // namespace hostbr
