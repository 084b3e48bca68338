/// \file
/// Subentities: a face, edge or vertex of an entity, and the full path from the
/// outermost entity down to it.
#pragma once
#include "dbidar.h"

namespace AcDb {
/// The kind of a subentity.
enum SubentType {
  kNullSubentType = 0,  ///< the whole entity, no subentity of it
  kFaceSubentType = 1,  ///< a face (not modelled by this host)
  kEdgeSubentType = 2,  ///< an edge, numbered 1..n in traversal order
  kVertexSubentType = 3,  ///< a vertex (not modelled by this host)
};
}  // namespace AcDb

namespace Adesk {
/// The index of a subentity (for an edge: 1..n).
typedef Int64 GsMarker;
}

/// Which part of an entity: a kind and an index.
class AcDbSubentId {
 public:
  /// The whole entity (kNullSubentType, index 0).
  AcDbSubentId() = default;
  /// The subentity of that kind and index.
  AcDbSubentId(AcDb::SubentType type, Adesk::GsMarker index) : mType(type), mIndex(index) {}
  /// The kind.
  AcDb::SubentType type() const { return mType; }
  /// Sets the kind.
  void setType(AcDb::SubentType type) { mType = type; }
  /// The index.
  Adesk::GsMarker index() const { return mIndex; }
  /// Sets the index.
  void setIndex(Adesk::GsMarker index) { mIndex = index; }
  /// True for the same kind and index.
  bool operator==(const AcDbSubentId& o) const { return mType == o.mType && mIndex == o.mIndex; }
  /// True for another kind or index.
  bool operator!=(const AcDbSubentId& o) const { return !(*this == o); }

 private:
  AcDb::SubentType mType = AcDb::kNullSubentType;
  Adesk::GsMarker mIndex = 0;
};

/// The full path to a subentity: the ids run from the outermost entity (a selected
/// block reference, say) to the innermost one, which owns the subentity.
class AcDbFullSubentPath {
 public:
  /// No ids, null subentity id.
  AcDbFullSubentPath();
  /// The path of one entity and the subentity of that kind and index.
  AcDbFullSubentPath(AcDbObjectId entity, AcDb::SubentType type, Adesk::GsMarker index);
  /// The path of one entity and a subentity.
  AcDbFullSubentPath(AcDbObjectId entity, const AcDbSubentId& subent);
  /// The path of the ids, outermost first, and a subentity of the last.
  AcDbFullSubentPath(const AcDbObjectIdArray& ids, const AcDbSubentId& subent);

  /// The ids, outermost first.
  AcDbObjectIdArray& objectIds() { return mIds; }
  /// The ids, outermost first.
  const AcDbObjectIdArray& objectIds() const { return mIds; }
  /// Copies the ids into ids.
  void objectIds(AcDbObjectIdArray& ids) const { ids = mIds; }
  /// The subentity id.
  AcDbSubentId& subentId() { return mSubentId; }
  /// The subentity id.
  const AcDbSubentId& subentId() const { return mSubentId; }

  /// True for the same ids, in order, and the same subentity id.
  bool operator==(const AcDbFullSubentPath& o) const;
  /// True when the ids or the subentity id differ.
  bool operator!=(const AcDbFullSubentPath& o) const { return !(*this == o); }

 private:
  AcDbObjectIdArray mIds;
  AcDbSubentId mSubentId;
};
