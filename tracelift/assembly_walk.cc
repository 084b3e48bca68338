/*
 * Goes down the assembly tree recursively: a component's definition decides whether its boundary
 * representation is handed to copyBrepEdgeWires or its children are fetched and walked in turn.
 * The function that meets a failure prints the cause and returns the status; copyChildrenWires
 * then adds the name of the child whose walk failed. At the top, copyAssemblyWires prints its own
 * failures and drops the final status.
 */
#include "assembly_walk.h"

#include <cstdlib>

#include "acutads.h"
#include "brbrep.h"
#include "brep_edge_wires.h"
#include "scoped_key.h"
#include "scoped_object.h"

namespace {

// "Failed wireframe component NAME with STATUS." A component whose name cannot be
// had is shown as "<unnamed>".
void reportFailedComponent(AmiCompKey* component, AmiStatus status) {
  // The status of the name call is not looked at: name starts as null and is tested when printed,
  // and free accepts null.
  char* name = nullptr;
  amiGetCompName(component, name);
  acutPrintf("\nFailed wireframe component %s with %d.\n", name ? name : "<unnamed>",
             statusNumber(status));
  std::free(name);
}

// Walks the children in array order, reporting each failed one, releasing each key
// after its walk. The result is the last child's status, or status when there is
// no child.
AmiStatus copyChildrenWires(AmiCompKey** children, long count, AmiStatus status) {
  if (!children) return status;
  for (long i = 0; i < count; ++i) {
    status = copyComponentWires(children[i]);
    // The report comes before the release because the name is looked up through the key. A failing
    // leaf that is last in its sub-assembly is reported twice, by its own name and then by the
    // sub-assembly's; if a later sibling succeeds, only the leaf is named.
    if (statusFailed(status)) reportFailedComponent(children[i], status);
    if (children[i]) children[i]->release();
    children[i] = nullptr;
  }
  return status;
}

AmiStatus copyLeafWires(AmiCompKey* component) {
  AcBrEntity* handed = nullptr;
  AmiStatus status = amiGetBrepFromKey(component, handed);
  ScopedNew<AcBrEntity> brepEntity(handed);
  if (statusFailed(status)) return 0;  // a leaf without a representation is skipped

  AcBrBrep brep;
  AcBr::ErrorStatus brStatus = brepEntity ? brepEntity->getBrep(brep) : AcBr::eNullObjectPointer;
  // The entity is needed only for getBrep, so it goes before the result is tested, on success and
  // failure alike; release() keeps the scoped owner from deleting it again.
  delete brepEntity.release();
  if (brStatus != AcBr::eOk) {
    acutPrintf("\nFailed to get BRep from AcBrEntity with %d.\n", static_cast<int>(brStatus));
    return kWireFailed;
  }
  AcGeMatrix3d position;
  status = amiGetCompPosition(component, position);
  if (statusFailed(status)) {
    acutPrintf("\nFailed to get component's transformation with %d.\n", statusNumber(status));
    return status;
  }
  return copyBrepEdgeWires(brep, position);
}

AmiStatus copySubAssemblyWires(AmiCompKey* component) {
  long count = 0;
  AmiCompKey** children = nullptr;
  AmiStatus status = amiGetCompChildren(component, count, children);
  if (statusFailed(status)) {
    acutPrintf("\nFailed to get component's children with %d.\n", statusNumber(status));
    return status;
  }
  ScopedChildArray array(children);
  return copyChildrenWires(array.get(), count, status);
}

}  // namespace

AmiStatus copyComponentWires(AmiCompKey* component) {
  AmiCompDefKey* defKey = nullptr;
  AmiStatus status = amiGetCompDef(component, defKey);
  ScopedKey<AmiCompDefKey> definition(defKey);
  if (statusFailed(status)) {
    acutPrintf("\nFailed to get component's defintion with %d.\n", statusNumber(status));
    return status;
  }
  int isLeaf;  // set by a successful call, read only then
  status = amiIsCompDefLeafNode(definition.get(), isLeaf);
  // The key is given back before the recursion, so that a deep tree does not hold one definition
  // open per level.
  definition.reset();
  if (statusFailed(status)) {
    acutPrintf("\nFailed to determine if definition is leaf node with %d.\n",
               statusNumber(status));
    return status;
  }
  return isLeaf ? copyLeafWires(component) : copySubAssemblyWires(component);
}

void copyAssemblyWires() {
  AmiCompDefKey* masterKey = nullptr;
  AmiStatus status = amiGetMasterCompDef(masterKey, nullptr, "Designer_Assemblies");
  ScopedKey<AmiCompDefKey> master(masterKey);
  if (statusFailed(status)) {
    acutPrintf("\nFailed to get master component definition with %d.\n", statusNumber(status));
    return;
  }
  long count = 0;
  AmiCompKey** children = nullptr;
  status = amiGetCompDefChildren(master.get(), count, children);
  master.reset();
  if (statusFailed(status)) {
    // An assembly without components also arrives as a failure status; only the code field sets it
    // apart.
    if (statusCode(status) == kNoChildrenCode)
      acutPrintf("\nNo assembly component's to create wireframe for.\n");
    else
      acutPrintf("\nFailed to get component definition's children with %d.\n",
                 statusNumber(status));
    return;
  }
  ScopedChildArray array(children);
  copyChildrenWires(array.get(), count, status);
}
