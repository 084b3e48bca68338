// The full path to a subentity: the entities from the outermost to the one that
// owns the subentity, and the subentity's id.
#include "dbsubeid.h"

AcDbFullSubentPath::AcDbFullSubentPath() = default;

AcDbFullSubentPath::AcDbFullSubentPath(AcDbObjectId entity, AcDb::SubentType type,
                                       Adesk::GsMarker index)
    : mSubentId(type, index) {
  mIds.append(entity);
}

AcDbFullSubentPath::AcDbFullSubentPath(AcDbObjectId entity, const AcDbSubentId& subent)
    : mSubentId(subent) {
  mIds.append(entity);
}

AcDbFullSubentPath::AcDbFullSubentPath(const AcDbObjectIdArray& ids, const AcDbSubentId& subent)
    : mIds(ids), mSubentId(subent) {}

bool AcDbFullSubentPath::operator==(const AcDbFullSubentPath& o) const {
  if (mSubentId != o.mSubentId || mIds.length() != o.mIds.length()) return false;
  for (int i = 0; i < mIds.length(); ++i)
    if (mIds[i] != o.mIds[i]) return false;
  return true;
}
