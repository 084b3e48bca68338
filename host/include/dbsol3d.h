/// \file
/// A 3D solid, whose edges are reached through the boundary representation library.
#pragma once
#include "dbmain.h"

namespace hostdb {
struct EdgeData;  // the entity's edge list
}

/// A 3D solid. Its edges (lines, arcs and circles, in the entity's own coordinates) are
/// read from the drawing file and reached through the boundary representation
/// library (AcBrBrep, AcBrBrepEdgeTraverser); subentPtr copies one edge as a new
/// curve entity.
class AcDb3dSolid : public AcDbEntity {
 public:
  /// A new entity with no edges.
  AcDb3dSolid();
  /// The runtime class of AcDb3dSolid.
  static AcRxClass* desc();
  /// p as an AcDb3dSolid, or null when it is none.
  static AcDb3dSolid* cast(const AcRxObject* p);
  /// The runtime class of AcDb3dSolid.
  AcRxClass* isA() const override;
  /// Deletes the entity and its edges (see AcDbObject for who deletes an object).
  ~AcDb3dSolid() override;
  /// Not copied.
  AcDb3dSolid(const AcDb3dSolid&) = delete;
  /// Not copied.
  AcDb3dSolid& operator=(const AcDb3dSolid&) = delete;

  /// For an edge path (the path's last id this entity, AcDb::kEdgeSubentType, index
  /// 1..n in traversal order) a new curve (line, arc or circle), not in a database,
  /// with this entity's layer, colour and linetype, which the caller adds to a
  /// drawing or deletes; null for any other path, or an entity in no database.
  /// \faultable{subentPtr}
  AcDbEntity* subentPtr(const AcDbFullSubentPath& id) const override;
  /// Moves every edge, as the edge's curve would move (AcDbLine, AcDbArc and
  /// AcDbCircle::transformBy); when one edge cannot move, nothing moves.
  /// \return eOk; eCannotScaleNonUniformly for an arc or circle edge under a transform
  ///         that is not uniformly scaled and orthogonal; eInvalidInput for a
  ///         transform or result that is not finite; the write open's statuses.
  /// \writerule
  /// \faultable{transformBy}
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

 private:
  friend struct hostdb::EdgeData;
  hostdb::EdgeData* mEdges = nullptr;
};
