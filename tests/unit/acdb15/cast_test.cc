// Casts and class tests of the drawing's classes: right for the host's own classes
// and for module classes derived from them, and still right after the class tree
// changes (a parent linked late, a class deleted and registered again elsewhere),
// which the casts' kept answers must follow.
#include <gtest/gtest.h>

#include "acdb15/database_data.h"
#include "acdb15/entity_types.h"
#include "dbents.h"
#include "dbproxy.h"
#include "dbsymtb.h"
#include "rxclass.h"

namespace {

// An object whose class is whatever descriptor the test gives it.
class Probe : public AcDbObject {
 public:
  explicit Probe(AcRxClass* cls) : mClass(cls) {}
  AcRxClass* isA() const override { return mClass; }
  AcRxClass* mClass;
};

struct Kinds {
  bool entity, curve, line, object, blockRecord;
};

Kinds kindsOf(const AcRxObject* p) {
  return Kinds{AcDbEntity::cast(p) != nullptr, AcDbCurve::cast(p) != nullptr,
               AcDbLine::cast(p) != nullptr, AcDbObject::cast(p) != nullptr,
               AcDbBlockTableRecord::cast(p) != nullptr};
}

void expectKinds(const AcRxObject* p, Kinds want, const char* what) {
  SCOPED_TRACE(what);
  Kinds got = kindsOf(p);
  EXPECT_EQ(got.entity, want.entity);
  EXPECT_EQ(got.curve, want.curve);
  EXPECT_EQ(got.line, want.line);
  EXPECT_EQ(got.object, want.object);
  EXPECT_EQ(got.blockRecord, want.blockRecord);
}

TEST(Cast, HostClassesAnswerByTheirPlaceInTheTree) {
  struct Row {
    AcRxClass* cls;
    Kinds want;
  };
  const Row rows[] = {
      {AcDbLine::desc(), {true, true, true, true, false}},
      {AcDbArc::desc(), {true, true, false, true, false}},
      {AcDbProxyEntity::desc(), {true, false, false, true, false}},
      {AcDbBlockTableRecord::desc(), {false, false, false, true, true}},
      {AcDbObject::desc(), {false, false, false, true, false}},
      {AcRxObject::desc(), {false, false, false, false, false}},
  };
  for (int round = 0; round < 2; ++round)  // the second round answers from what was kept
    for (const Row& r : rows) {
      Probe p(r.cls);
      expectKinds(&p, r.want, r.cls->name());
      EXPECT_TRUE(hostdb::isDrawingClass(r.cls) || r.cls == AcRxObject::desc());
    }
  Probe none(nullptr);
  expectKinds(&none, {false, false, false, false, false}, "no class");
  EXPECT_EQ(AcDbEntity::cast(nullptr), nullptr);
}

TEST(Cast, ModuleClassesFollowTheTreeAsItChanges) {
  // Named before its parent is registered: no kind of curve until the tree links it.
  AcRxClass* child = newAcRxClass("TestCastChild", "TestCastCurve");
  Probe p(child);
  expectKinds(&p, {false, false, false, false, false}, "parent not registered");
  EXPECT_FALSE(hostdb::isDrawingClass(child));

  AcRxClass* parent = newAcRxClass("TestCastCurve", "AcDbCurve");
  expectKinds(&p, {false, false, false, false, false}, "parent registered, not linked yet");
  acrxBuildClassHierarchy();
  expectKinds(&p, {true, true, false, true, false}, "parent linked");

  // The parent goes: the child no longer derives from the drawing's classes.
  deleteAcRxClass(parent);
  expectKinds(&p, {false, false, false, false, false}, "parent deleted");

  // Registered again under a block record parent (maybe where the old one was).
  AcRxClass* again = newAcRxClass("TestCastCurve", "AcDbBlockTableRecord");
  expectKinds(&p, {false, false, false, false, false}, "registered again, not linked yet");
  acrxBuildClassHierarchy();
  expectKinds(&p, {false, false, false, true, true}, "parent registered again elsewhere");
  Probe q(again);
  expectKinds(&q, {false, false, false, true, true}, "the new parent itself");
  EXPECT_FALSE(hostdb::isDrawingClass(again));
  EXPECT_FALSE(hostdb::isHostClass(again));

  deleteAcRxClass(child);
  deleteAcRxClass(again);
}

}  // namespace
