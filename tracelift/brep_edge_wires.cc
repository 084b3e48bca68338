/*
 * Steps through the edges of a boundary representation and turns them into database entities. The
 * representation supplies only subentity paths; the curves come from the database entity that owns
 * it, which stays open for read during the loop. An edge that fails is reported and passed over,
 * while the shared transform keeps any normalisation for the edges after it.
 */
#include "brep_edge_wires.h"

#include "acutads.h"
#include "brbetrav.h"
#include "current_space.h"
#include "scale_normalization.h"
#include "scoped_object.h"

namespace {

// One edge: a wire from the source entity, placed and appended, or deleted. The
// traverser is stepped on by the caller.
void copyEdgeWire(const AcBrBrepEdgeTraverser& traverser, AcBrEdge& edge,
                  AcDbFullSubentPath& path, const AcDbEntity* source, AcGeMatrix3d& transform) {
  AcBr::ErrorStatus brStatus = traverser.getEdge(edge);
  if (brStatus != AcBr::eOk) {
    acutPrintf("\nFailed to get edge from BRep with %d.\n", static_cast<int>(brStatus));
    return;
  }
  edge.getSubentPath(path);
  ScopedNew<AcDbEntity> wire(source->subentPtr(path));
  if (!wire) {
    acutPrintf("\nFailed to get subentity from path.\n");
    return;
  }
  // Axis lengths 2, 1 and 3 become 2, 2 and 2 on the first edge. With perpendicular axes the later
  // edges then pass this test and the message appears once; sheared axes fail it again at each
  // edge.
  if (!transform.isUniScaledOrtho(AcGeContext::gTol)) {
    acutPrintf(
        "\nNonuniform scale is not supported.\nNormalizing scale to the X axis scale for "
        "output.\n");
    if (!normalizeScaleToXAxis(transform)) {
      // The transform is left as it was: say which of the two it is.
      if (isFiniteTransform(transform))
        acutPrintf("\nCannot normalize a transform with a zero length axis; wire skipped.\n");
      else
        acutPrintf("\nCannot normalize a transform that is not finite; wire skipped.\n");
      return;
    }
  }
  Acad::ErrorStatus es = wire->transformBy(transform);
  if (es != Acad::eOk) acutPrintf("\nFailed to apply transform with %d.\n", static_cast<int>(es));
  if (appendToCurrentSpace(wire.get()) != Acad::eOk) {
    acutPrintf("\nFailed to add wire to DB.\n");
    return;
  }
  wire.release()->close();  // the drawing owns it now
}

}  // namespace

AmiStatus copyBrepEdgeWires(const AcBrBrep& brep, AcGeMatrix3d& transform) {
  AcBrBrepEdgeTraverser traverser;
  AcBr::ErrorStatus brStatus = traverser.setBrep(brep);
  if (brStatus != AcBr::eOk) {
    acutPrintf("\nFailed to initialize traverser on component with %d.\n",
               static_cast<int>(brStatus));
    return kWireFailed;
  }
  AcBrEdge edge;
  AcDbFullSubentPath path;
  brep.getSubentPath(path);

  AcDbEntity* opened = nullptr;
  // The last id of the path names the entity that directly holds the edges; the emptiness test has
  // to come first, since last() needs an element.
  if (path.objectIds().isEmpty() ||
      acdbOpenAcDbEntity(opened, path.objectIds().last(), AcDb::kForRead, false) != Acad::eOk) {
    acutPrintf("\nFailed to open entity.\n");
    return kWireFailed;
  }
  ScopedOpen<AcDbEntity> source(opened);
  while (!traverser.done()) {
    copyEdgeWire(traverser, edge, path, source.get(), transform);
    traverser.next();
  }
  source.close();
  return 0;
}
