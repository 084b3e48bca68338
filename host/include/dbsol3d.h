// A 3D solid. Its edges are reached through the boundary
// representation library; subentPtr copies one edge as a new curve entity.
#pragma once
#include "dbmain.h"

namespace hostdb {
struct EdgeData;  // the stand-in's edge list
}

class AcDb3dSolid : public AcDbEntity {
 public:
  AcDb3dSolid();
  static AcRxClass* desc();
  static AcDb3dSolid* cast(const AcRxObject* p);
  AcRxClass* isA() const override;
  ~AcDb3dSolid() override;
  AcDb3dSolid(const AcDb3dSolid&) = delete;
  AcDb3dSolid& operator=(const AcDb3dSolid&) = delete;

  // For an edge path (AcDb::kEdgeSubentType, index 1..n in traversal order) a new
  // curve (line, arc or circle), not in a database, with this entity's layer,
  // colour and linetype; null for any other path.
  AcDbEntity* subentPtr(const AcDbFullSubentPath& id) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

 private:
  friend struct hostdb::EdgeData;
  hostdb::EdgeData* mEdges = nullptr;
};
