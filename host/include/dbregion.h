// A region (a bounded planar area). Its edges are reached through the boundary
// representation library; subentPtr copies one edge as a new curve entity.
#pragma once
#include "dbmain.h"

namespace hostdb {
struct EdgeData;  // the stand-in's edge list
}

class AcDbRegion : public AcDbEntity {
 public:
  AcDbRegion();
  static AcRxClass* desc();
  static AcDbRegion* cast(const AcRxObject* p);
  AcRxClass* isA() const override;
  ~AcDbRegion() override;
  AcDbRegion(const AcDbRegion&) = delete;
  AcDbRegion& operator=(const AcDbRegion&) = delete;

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
