// A body (a boundary representation that is neither a solid nor a region). Its edges are reached through the boundary
// representation library; subentPtr copies one edge as a new curve entity.
#pragma once
#include "dbmain.h"

namespace hostdb {
struct EdgeData;  // the stand-in's edge list
}

class AcDbBody : public AcDbEntity {
 public:
  AcDbBody();
  static AcRxClass* desc();
  static AcDbBody* cast(const AcRxObject* p);
  AcRxClass* isA() const override;
  ~AcDbBody() override;
  AcDbBody(const AcDbBody&) = delete;
  AcDbBody& operator=(const AcDbBody&) = delete;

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
