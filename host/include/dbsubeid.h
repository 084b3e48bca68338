// Subentities: a face, edge or vertex of an entity, and the full path from the
// outermost entity down to it.
#pragma once
#include "dbidar.h"

namespace AcDb {
enum SubentType {
  kNullSubentType = 0,  // the whole entity, no subentity of it
  kFaceSubentType = 1,
  kEdgeSubentType = 2,
  kVertexSubentType = 3,
};
}  // namespace AcDb

namespace Adesk {
typedef Int64 GsMarker;
}

class AcDbSubentId {
 public:
  AcDbSubentId() = default;
  AcDbSubentId(AcDb::SubentType type, Adesk::GsMarker index) : mType(type), mIndex(index) {}
  AcDb::SubentType type() const { return mType; }
  void setType(AcDb::SubentType type) { mType = type; }
  Adesk::GsMarker index() const { return mIndex; }
  void setIndex(Adesk::GsMarker index) { mIndex = index; }
  bool operator==(const AcDbSubentId& o) const { return mType == o.mType && mIndex == o.mIndex; }
  bool operator!=(const AcDbSubentId& o) const { return !(*this == o); }

 private:
  AcDb::SubentType mType = AcDb::kNullSubentType;
  Adesk::GsMarker mIndex = 0;
};

// The ids run from the outermost entity (a selected block reference, say) to the
// innermost one, which owns the subentity.
class AcDbFullSubentPath {
 public:
  AcDbFullSubentPath();  // no ids, null subentity id
  AcDbFullSubentPath(AcDbObjectId entity, AcDb::SubentType type, Adesk::GsMarker index);
  AcDbFullSubentPath(AcDbObjectId entity, const AcDbSubentId& subent);
  AcDbFullSubentPath(const AcDbObjectIdArray& ids, const AcDbSubentId& subent);

  AcDbObjectIdArray& objectIds() { return mIds; }
  const AcDbObjectIdArray& objectIds() const { return mIds; }
  void objectIds(AcDbObjectIdArray& ids) const { ids = mIds; }
  AcDbSubentId& subentId() { return mSubentId; }
  const AcDbSubentId& subentId() const { return mSubentId; }

  bool operator==(const AcDbFullSubentPath& o) const;
  bool operator!=(const AcDbFullSubentPath& o) const { return !(*this == o); }

 private:
  AcDbObjectIdArray mIds;
  AcDbSubentId mSubentId;
};
