// The base of the boundary representation objects: a topological element (a whole
// representation, an edge, ...) named by a full subentity path into the drawing.
#pragma once
#include <cstddef>
#include "brgbl.h"
#include "dbsubeid.h"

class AcBrBrep;

namespace hostbr {
struct EntityData;  // the stand-in's state of one element
}

class AcBrEntity {
 public:
  virtual ~AcBrEntity();
  // The host's allocation of these objects; the strict host tracks every one made
  // with new until it is deleted.
  static void* operator new(size_t size);
  static void operator delete(void* p);

  // Names the element: the ids run to the entity that owns it, the subentity id
  // says which part (kNullSubentType: the whole entity).
  AcBr::ErrorStatus setSubentPath(const AcDbFullSubentPath& path);
  AcBr::ErrorStatus getSubentPath(AcDbFullSubentPath& path) const;
  // The whole representation that this element belongs to.
  AcBr::ErrorStatus getBrep(AcBrBrep& brep) const;
  bool isNull() const;  // no path set

 protected:
  AcBrEntity();
  AcBrEntity(const AcBrEntity& other);
  AcBrEntity& operator=(const AcBrEntity& other);

 private:
  friend struct hostbr::EntityData;
  hostbr::EntityData* mData = nullptr;
};
