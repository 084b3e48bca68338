// Lines, arcs and circles under a transform: refused ones leave the curve as it
// was and no non-number reaches it; faults; the write check.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "db_test_support.h"
#include "dbents.h"

namespace {

using CurveTransformTest = dbtest::StrictTest;

// Every coordinate of a curve, to see that a refused transform changed nothing.
std::vector<double> geometry(const AcDbEntity* e) {
  // The casts pick the kind: a line gives its six end coordinates, a circle its centre, radius and
  // normal. Anything else is taken for an arc without a null check, so pass only these three
  // kinds.
  if (const AcDbLine* l = AcDbLine::cast(e)) {
    AcGePoint3d s = l->startPoint(), t = l->endPoint();
    return {s.x, s.y, s.z, t.x, t.y, t.z};
  }
  if (const AcDbCircle* c = AcDbCircle::cast(e)) {
    AcGePoint3d p = c->center();
    AcGeVector3d n = c->normal();
    return {p.x, p.y, p.z, c->radius(), n.x, n.y, n.z};
  }
  const AcDbArc* a = AcDbArc::cast(e);
  AcGePoint3d p = a->center();
  AcGeVector3d n = a->normal();
  return {p.x, p.y, p.z, a->radius(), n.x, n.y, n.z, a->startAngle(), a->endAngle()};
}

// The caller owns the curve and must delete it. The size is the x of a line's end but the radius
// of a circle or arc, and a kind other than "line" or "circle" gives an arc.
AcDbEntity* newCurve(const std::string& kind, double size) {
  if (kind == "line") return new AcDbLine(AcGePoint3d(1, 2, 3), AcGePoint3d(size, 0, 0));
  if (kind == "circle") return new AcDbCircle(AcGePoint3d(1, 2, 3), AcGeVector3d::kZAxis, size);
  return new AcDbArc(AcGePoint3d(1, 2, 3), AcGeVector3d::kZAxis, size, 0.25, 2);
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// One row of the table: a matrix, made only when the test body calls make, and the status each
// kind of curve must return. Rows that expect eOk for a kind are accepted transforms, for which
// only finite results are checked.
struct BadTransform {
  const char* name;
  std::function<AcGeMatrix3d()> make;
  double size;  // the curve's radius or line end
  Acad::ErrorStatus line, arcOrCircle;
};

class RefusedTransform : public dbtest::StrictTest,
                         public ::testing::WithParamInterface<BadTransform> {};

TEST_P(RefusedTransform, LeavesEachCurveAsItWas) {
  for (const char* kind : {"line", "arc", "circle"}) {
    SCOPED_TRACE(kind);
    AcDbEntity* curve = newCurve(kind, GetParam().size);
    // Taken before the transform, since the curve is changed in place.
    std::vector<double> before = geometry(curve);
    Acad::ErrorStatus expected =
        std::string(kind) == "line" ? GetParam().line : GetParam().arcOrCircle;
    EXPECT_EQ(curve->transformBy(GetParam().make()), expected);
    for (double v : geometry(curve)) EXPECT_TRUE(std::isfinite(v));
    // An accepted transform may move the curve, so only a refused one is held to the old values.
    // The comparison is exact, without tolerance.
    if (expected != Acad::eOk) {
      EXPECT_EQ(geometry(curve), before);
    }
    delete curve;
  }
}

// An identity matrix with one entry replaced. Columns 0 to 2 hold the axes and column 3 the
// translation, so (2, 3) is the move along z. With (0, 0) set to 0, the line (1,2,3)-(5,0,0)
// becomes (0,2,3)-(0,0,0).
AcGeMatrix3d withEntry(int row, int col, double value) {
  AcGeMatrix3d m;
  m(row, col) = value;
  return m;
}

// A NaN or infinite entry gives eInvalidInput for a line, but arcs and circles answer with the
// non-uniform status. In the Overflow row each matrix entry is finite, yet 1e300 * 1e150 exceeds
// the largest double, about 1.8e308, so the result has to be checked as well as the matrix.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedTransform,
    ::testing::Values(
        // A zero axis: arcs and circles refuse, a line is flattened.
        BadTransform{"ZeroXAxis", [] { return withEntry(0, 0, 0); }, 5, Acad::eOk,
                     Acad::eCannotScaleNonUniformly},
        BadTransform{"AllZero", [] { return AcGeMatrix3d::scaling(0); }, 5, Acad::eOk,
                     Acad::eCannotScaleNonUniformly},
        BadTransform{"NaNInTheYAxis", [] { return withEntry(1, 1, kNaN); }, 5,
                     Acad::eInvalidInput, Acad::eCannotScaleNonUniformly},
        BadTransform{"NaNInTheXAxis", [] { return withEntry(0, 0, kNaN); }, 5,
                     Acad::eInvalidInput, Acad::eCannotScaleNonUniformly},
        BadTransform{"InfiniteTranslation", [] { return withEntry(2, 3, kInf); }, 5,
                     Acad::eInvalidInput, Acad::eCannotScaleNonUniformly},
        BadTransform{"NaNInTheLastRow", [] { return withEntry(3, 0, kNaN); }, 5,
                     Acad::eInvalidInput, Acad::eCannotScaleNonUniformly},
        // Finite and uniform, but the result overflows.
        BadTransform{"Overflow", [] { return AcGeMatrix3d::scaling(1e150); }, 1e300,
                     Acad::eInvalidInput, Acad::eInvalidInput},
        BadTransform{"Uniform", [] { return AcGeMatrix3d::scaling(3); }, 5, Acad::eOk,
                     Acad::eOk}),
    [](const ::testing::TestParamInfo<BadTransform>& info) { return std::string(info.param.name); });

TEST_F(CurveTransformTest, UniformTransformMovesArcsAndCircles) {
  // The right-hand factor acts first: (1,2,3) is scaled to (2,4,6), then moved to (12,4,6), and
  // the radius goes from 1.5 to 3. In the other order x would be 22.
  AcGeMatrix3d m = AcGeMatrix3d::translation(AcGeVector3d(10, 0, 0)) * AcGeMatrix3d::scaling(2);
  AcDbCircle circle(AcGePoint3d(1, 2, 3), AcGeVector3d::kZAxis, 1.5);
  EXPECT_EQ(circle.transformBy(m), Acad::eOk);
  EXPECT_EQ(circle.center(), AcGePoint3d(12, 4, 6));
  EXPECT_EQ(circle.radius(), 3);
  AcDbArc arc(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1, 0.25, 2);
  EXPECT_EQ(arc.transformBy(AcGeMatrix3d::rotation(0.5, AcGeVector3d::kZAxis)), Acad::eOk);
  // Turning about the normal adds 0.5 to both angles: 0.25 becomes 0.75 and 2 becomes 2.5. The
  // rotation goes through sines and cosines, hence the tolerance.
  EXPECT_NEAR(arc.startAngle(), 0.75, 1e-12);
  EXPECT_NEAR(arc.endAngle(), 2.5, 1e-12);
}

// Two lines, so that a fault set for one handle can be told from a fault set for every line.
const char* const kDrawing = R"({
  "blocks": [ { "name": "*Model_Space", "entities": [
    { "type": "line", "handle": "71", "end": [1, 0, 0] },
    { "type": "arc", "handle": "72", "radius": 1, "endAngle": 1 },
    { "type": "circle", "handle": "73", "radius": 1 },
    { "type": "line", "handle": "74", "end": [1, 0, 0] } ] } ]
})";

// A failed ASSERT here leaves only this helper; the calling test records the failure and runs on.
void arm(const char* text) {
  std::string error;
  ASSERT_TRUE(hostfault::add(text, &error)) << error;
}

TEST_F(CurveTransformTest, FaultReturnsItsStatusAndMovesNothing) {
  AcGeMatrix3d up = AcGeMatrix3d::translation(AcGeVector3d(0, 0, 1));
  struct Case {
    const char* fault;
    const char* kind;  // a new curve of this kind fails
    const char* handle;  // and so does this entity of the drawing
  } cases[] = {{"transformBy:line=5", "line", "71"},
               {"transformBy:arc=5", "arc", "72"},
               {"transformBy:circle=5", "circle", "73"},
               {"transformBy:74=5", "", "74"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    load(kDrawing);
    std::string before = save();
    // Drops the fault that the end of the previous round left armed, so that each case runs with
    // its own fault alone.
    hostfault::clear();
    arm(c.fault);
    for (const char* kind : {"line", "arc", "circle"}) {
      AcDbEntity* curve = newCurve(kind, 1);
      std::vector<double> was = geometry(curve);
      // The case that names a handle has an empty kind, so none of the new curves may fail there.
      bool fails = std::string(kind) == c.kind;
      EXPECT_EQ(curve->transformBy(up), fails ? 5 : Acad::eOk) << kind;
      if (fails) {
        EXPECT_EQ(geometry(curve), was);
      }
      delete curve;
    }
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(e, idOf(c.handle), AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(e->transformBy(up), 5);
    e->close();
    hostfault::clear();
    // Compared before the second entity is opened below, because in three of the four cases that
    // one really moves.
    EXPECT_EQ(save(), before);
    // The other line of the drawing is not the target of a handle's fault.
    arm(c.fault);
    // Opens a line other than the one named: 74, or 71 when the fault names 74. It fails only
    // under the fault for all lines; the arc, circle and handle faults let it move.
    ASSERT_EQ(acdbOpenAcDbEntity(e, idOf(std::string(c.handle) == "74" ? "71" : "74"),
                                 AcDb::kForWrite),
              Acad::eOk);
    EXPECT_EQ(e->transformBy(up), std::string(c.kind) == "line" ? 5 : Acad::eOk);
    e->close();
  }
}

TEST_F(CurveTransformTest, OnlyAWriteOpenOrNewCurveMayBeMoved) {
  load(kDrawing);
  AcGeMatrix3d up = AcGeMatrix3d::translation(AcGeVector3d(0, 0, 1));
  for (const char* handle : {"71", "72", "73"}) {
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(e, idOf(handle), AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(e->transformBy(up), Acad::eOk);
    e->close();
  }
  // Moving entities open for write must report nothing. Reading the reports also empties them, so
  // the later counts start from zero.
  EXPECT_EQ(taken(), std::vector<std::string>{});
  AcDbLine fresh(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  EXPECT_EQ(fresh.transformBy(up), Acad::eOk);
  EXPECT_EQ(taken(), std::vector<std::string>{}) << "a new curve is the caller's to change";

  for (const char* handle : {"71", "72", "73"}) {
    SCOPED_TRACE(handle);
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(e, idOf(handle), AcDb::kForRead), Acad::eOk);
    // The status is not looked at: what counts is that moving an entity open for read gives
    // exactly one report, naming the call and the entity's handle.
    e->transformBy(up);
    e->close();
    std::vector<std::string> violations = taken();
    ASSERT_EQ(violations.size(), 1u);
    EXPECT_NE(violations[0].find("transformBy"), std::string::npos) << violations[0];
    EXPECT_NE(violations[0].find(handle), std::string::npos) << violations[0];
  }
}

}  // namespace
