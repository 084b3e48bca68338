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

// Objects whose class is whatever descriptor the test gives them; of a C++ type
// that every answer the test expects may rightly be cast to.
template <class Base>
class Probe : public Base {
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
    AcRxObject* object;
    Kinds want;
  };
  const Row rows[] = {
      {new AcDbLine, {true, true, true, true, false}},
      {new AcDbArc, {true, true, false, true, false}},
      {AcDbProxyEntity::desc()->create(), {true, false, false, true, false}},
      {new AcDbBlockTableRecord, {false, false, false, true, true}},
      {new Probe<AcDbObject>(AcDbObject::desc()), {false, false, false, true, false}},
      {new Probe<AcDbObject>(AcRxObject::desc()), {false, false, false, false, false}},
      {new Probe<AcDbObject>(nullptr), {false, false, false, false, false}},
  };
  for (int round = 0; round < 2; ++round)  // the second round answers from what was kept
    for (const Row& r : rows) {
      AcRxClass* cls = r.object->isA();
      expectKinds(r.object, r.want, cls ? cls->name() : "no class");
      EXPECT_EQ(hostdb::isDrawingClass(cls), cls && cls != AcRxObject::desc());
    }
  for (const Row& r : rows) delete r.object;
  EXPECT_EQ(AcDbEntity::cast(nullptr), nullptr);
}

TEST(Cast, ModuleClassesFollowTheTreeAsItChanges) {
  // Named before its parent is registered: no kind of curve until the tree links it.
  AcRxClass* child = newAcRxClass("TestCastChild", "TestCastCurve");
  Probe<AcDbLine>* p = new Probe<AcDbLine>(child);
  expectKinds(p, {false, false, false, false, false}, "parent not registered");
  EXPECT_FALSE(hostdb::isDrawingClass(child));

  AcRxClass* parent = newAcRxClass("TestCastCurve", "AcDbCurve");
  expectKinds(p, {false, false, false, false, false}, "parent registered, not linked yet");
  acrxBuildClassHierarchy();
  expectKinds(p, {true, true, false, true, false}, "parent linked");

  // The parent goes: the child no longer derives from the drawing's classes.
  deleteAcRxClass(parent);
  expectKinds(p, {false, false, false, false, false}, "parent deleted");

  // Registered again under another parent (maybe where the old one was).
  AcRxClass* again = newAcRxClass("TestCastCurve", "AcDbEntity");
  expectKinds(p, {false, false, false, false, false}, "registered again, not linked yet");
  acrxBuildClassHierarchy();
  expectKinds(p, {true, false, false, true, false}, "parent registered again elsewhere");
  EXPECT_FALSE(hostdb::isDrawingClass(again));
  EXPECT_FALSE(hostdb::isHostClass(again));

  delete p;
  deleteAcRxClass(child);
  deleteAcRxClass(again);
}

}  // namespace
