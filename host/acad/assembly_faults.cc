// The assembly module's calls that a fault can reach. They are known here, before
// any module loads, because the assembly library is mapped only with its user.
#include "acrx15/fault.h"

namespace {

// For the calls that hand back a key, an entity, an array or a name, which =null can leave out.
// The leaf-node and position rows name no shapes, since a flag or a transform has no null form.
constexpr unsigned kWithNull = hostfault::kShapeStatus | hostfault::kShapeNull;

// The text of a row states two orders: a failing status replaces the call, so the outputs stay as
// they were, while a succeeding one is returned only after the real call has run.
const hostfault::CatalogEntry kRows[] = {
    {"amiGetMasterCompDef", "mcadapi",
     "a failing STATUS is returned, no key given; a succeeding one is returned after the call "
     "(TARGET: the name asked); =null gives no key and 0",
     kWithNull},
    {"amiGetCompDefChildren", "mcadapi",
     "a failing STATUS is returned, no array given; a succeeding one after the call (TARGET: "
     "the component, Designer_Assemblies for the master); =null gives no array, count 0",
     kWithNull},
    {"amiGetCompDef", "mcadapi",
     "a failing STATUS is returned, no key given; a succeeding one after the call (TARGET: "
     "the component); =null gives no key and 0",
     kWithNull},
    {"amiIsCompDefLeafNode", "mcadapi",
     "a failing STATUS is returned, the flag untouched; a succeeding one after the call "
     "(TARGET: the component)"},
    {"amiGetBrepFromKey", "mcadapi",
     "a failing STATUS is returned, no entity given; a succeeding one after the call (TARGET: "
     "the component); =null gives no entity and 0",
     kWithNull},
    {"amiGetCompPosition", "mcadapi",
     "a failing STATUS is returned, the transform untouched; a succeeding one after the call "
     "(TARGET: the component)"},
    {"amiGetCompChildren", "mcadapi",
     "a failing STATUS is returned, no array given; a succeeding one after the call (TARGET: "
     "the component); =null gives no array, count 0",
     kWithNull},
    {"amiGetCompName", "mcadapi",
     "a failing STATUS is returned, no name given; a succeeding one after the call (TARGET: "
     "the component); =null gives no name and 0",
     kWithNull},
};

// The registrar's constructor runs in static initialization, after kRows above it in this file.
// The count comes from the array, here 8, so a new row needs no other edit.
const hostfault::OperationRegistrar kRegistrar(kRows, sizeof kRows / sizeof kRows[0]);

}  // namespace
