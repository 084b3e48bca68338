// Solids, bodies and regions: entities that own edges, kept in the entity's own
// coordinates and copied out one at a time by subentPtr.
#include "acdb15/edge_data.h"

// Gives three entity classes the same construction, transforming and filing code through one
// macro. Each object allocates its own EdgeData and deletes it on destruction, so the filing
// methods use mEdges without a null test. Filing runs AcDbEntity's part first and goes on to the
// edges only on eOk; reading keeps that order because a plain item stream can only be read back in
// the order written.
#define HOST_EDGE_OWNER(Type, typeName)                                               \
  Type::Type() { mEdges = new hostdb::EdgeData; }                                     \
  Type::~Type() { delete mEdges; }                                                    \
  AcDbEntity* Type::subentPtr(const AcDbFullSubentPath& path) const {                 \
    return hostdb::edgeSubentPtr(this, path);                                         \
  }                                                                                   \
  Acad::ErrorStatus Type::transformBy(const AcGeMatrix3d& xform) {                    \
    return hostdb::transformEdges(this, typeName, xform);                             \
  }                                                                                   \
  Acad::ErrorStatus Type::dwgOutFields(AcDbDwgFiler* filer) const {                   \
    Acad::ErrorStatus es = AcDbEntity::dwgOutFields(filer);                           \
    return es != Acad::eOk ? es : mEdges->fileOut(filer);                             \
  }                                                                                   \
  Acad::ErrorStatus Type::dwgInFields(AcDbDwgFiler* filer) {                          \
    Acad::ErrorStatus es = AcDbEntity::dwgInFields(filer);                            \
    return es != Acad::eOk ? es : mEdges->fileIn(filer);                              \
  }

// The quoted name is used only by transformBy. Another edge-owning class would also need its own
// branch in EdgeData::of.
HOST_EDGE_OWNER(AcDb3dSolid, "solid3d")
HOST_EDGE_OWNER(AcDbBody, "body")
HOST_EDGE_OWNER(AcDbRegion, "region")
