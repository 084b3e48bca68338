// The extras (extended data, extension dictionary, former handle) of the objects
// that have them, kept beside the objects: an object says by a flag that it has
// one, so that the many without pay neither a member nor a lookup.
#include <memory>
#include <unordered_map>

#include "acdb15/object_state.h"

namespace {

typedef std::unordered_map<const AcDbObject*, std::unique_ptr<AcDbObjectState::ObjectExtra>>
    Extras;

Extras& extras() {
  static Extras* e = new Extras;  // never destroyed: objects may go after exit starts
  return *e;
}

}  // namespace

AcDbObject::Extra* AcDbObjectState::extraOf(const AcDbObject* o) {
  return extras().find(o)->second.get();
}

AcDbObject::Extra& AcDbObjectState::addExtra(AcDbObject* o) {
  std::unique_ptr<ObjectExtra>& slot = extras()[o];
  slot.reset(new ObjectExtra);
  set(o, hostdb::kHasExtra, true);
  return *slot;
}

void AcDbObjectState::removeExtra(AcDbObject* o) {
  extras().erase(o);
  set(o, hostdb::kHasExtra, false);
}
