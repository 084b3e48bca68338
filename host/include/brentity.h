/// \file
/// The base of the boundary representation objects.
#pragma once
#include <cstddef>
#include "brgbl.h"
#include "dbsubeid.h"

class AcBrBrep;

namespace hostbr {
struct EntityData;  // the element's state
}

/// The base of the boundary representation objects: a topological element (a whole
/// representation, an edge) named by a full subentity path into the drawing. The
/// path's last id is a solid, body or region (AcDb3dSolid, AcDbBody, AcDbRegion),
/// whose edges are numbered 1..n in traversal order. An element used after its
/// delete is a contract violation, and the call gives eNullObjectPointer.
class AcBrEntity {
 public:
  /// Deletes the element; a second delete is a contract violation.
  virtual ~AcBrEntity();
  /// The host's allocation of these objects: every one made with new is tracked
  /// until it is deleted.
  /// \handout
  static void* operator new(size_t size);
  /// Gives an element made with new back; one not made so, or deleted already, is
  /// a contract violation and nothing is freed.
  static void operator delete(void* p);

  /// Names the element: the ids run to the entity that owns it, the subentity id
  /// says which part (kNullSubentType: the whole entity, for a representation;
  /// kEdgeSubentType with index 1..n, for an edge).
  /// \return eOk; eInvalidInput for no ids or a subentity the element cannot be;
  ///         eNullObjectId, eNotInDatabase, eWasErased, eWrongObjectType for the
  ///         entity; eMissingSubentity for an edge index out of range.
  /// \faultable{setSubentPath}
  AcBr::ErrorStatus setSubentPath(const AcDbFullSubentPath& path);
  /// Copies the element's path into path.
  /// \return eOk; eUninitialisedObject when no path is set.
  AcBr::ErrorStatus getSubentPath(AcDbFullSubentPath& path) const;
  /// Makes brep the whole representation that this element belongs to.
  /// \return eOk; eUninitialisedObject when no path is set.
  /// \faultable{getBrep}
  AcBr::ErrorStatus getBrep(AcBrBrep& brep) const;
  /// True when no path is set (or the element was deleted).
  bool isNull() const;

 protected:
  /// An element with no path.
  AcBrEntity();
  /// A copy of other's path.
  AcBrEntity(const AcBrEntity& other);
  /// Takes other's path.
  AcBrEntity& operator=(const AcBrEntity& other);

 private:
  friend struct hostbr::EntityData;
  hostbr::EntityData* mData = nullptr;
};
