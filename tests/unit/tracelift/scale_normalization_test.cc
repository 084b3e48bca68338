// Normalising a transform to the scale of its X axis.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "gemat3d.h"
#include "scale_normalization.h"

namespace {

AcGeMatrix3d coordSystem(const AcGePoint3d& origin, const AcGeVector3d& x, const AcGeVector3d& y,
                         const AcGeVector3d& z) {
  AcGeMatrix3d m;
  m.setCoordSystem(origin, x, y, z);
  return m;
}

void expectNear(const AcGeVector3d& actual, const AcGeVector3d& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-12);
  EXPECT_NEAR(actual.y, expected.y, 1e-12);
  EXPECT_NEAR(actual.z, expected.z, 1e-12);
}

void expectSameMatrix(const AcGeMatrix3d& actual, const AcGeMatrix3d& expected) {
  for (unsigned r = 0; r < 4; ++r)
    for (unsigned c = 0; c < 4; ++c) EXPECT_NEAR(actual(r, c), expected(r, c), 1e-12) << r << c;
}

// Scale 2 along X, 1 along Y, 3 along Z, turned a quarter about Z and moved: the
// result scales by 2 in every direction, with the same origin and X axis.
TEST(ScaleNormalization, PerpendicularAxesTakeTheXAxisScale) {
  const AcGePoint3d origin(5, 6, 7);
  AcGeMatrix3d m = coordSystem(origin, {0, 2, 0}, {-1, 0, 0}, {0, 0, 3});
  ASSERT_FALSE(m.isUniScaledOrtho());
  ASSERT_TRUE(normalizeScaleToXAxis(m));

  AcGePoint3d o;
  AcGeVector3d x, y, z;
  m.getCoordSystem(o, x, y, z);
  EXPECT_EQ(o, origin);
  expectNear(x, {0, 2, 0});
  expectNear(y, {-2, 0, 0});
  expectNear(z, {0, 0, 2});
  EXPECT_TRUE(m.isUniScaledOrtho());
  // A point of the source lands where a uniform scale by 2 puts it.
  AcGePoint3d p = m * AcGePoint3d(1, 1, 1);
  EXPECT_NEAR(p.x, 5 - 2, 1e-12);
  EXPECT_NEAR(p.y, 6 + 2, 1e-12);
  EXPECT_NEAR(p.z, 7 + 2, 1e-12);
}

// Normalising again changes nothing: the remaining edges of one call pass the
// uniform-scale test and keep the normalised transform.
TEST(ScaleNormalization, IsStableOnceNormalised) {
  AcGeMatrix3d m = coordSystem({1, 2, 3}, {2, 0, 0}, {0, 1, 0}, {0, 0, 3});
  ASSERT_TRUE(normalizeScaleToXAxis(m));
  const AcGeMatrix3d once = m;
  ASSERT_TRUE(normalizeScaleToXAxis(m));
  expectSameMatrix(m, once);
}

// A uniformly scaled, turned transform is left as it is: it already passes the
// test that decides whether to normalise, and normalising it would not move it.
TEST(ScaleNormalization, UniformTransformUnchanged) {
  AcGeMatrix3d m = AcGeMatrix3d::rotation(0.7, AcGeVector3d(1, 2, 3).normal(), {4, 5, 6});
  m.preMultBy(AcGeMatrix3d::scaling(2.5, {1, -1, 0}));
  ASSERT_TRUE(m.isUniScaledOrtho());
  const AcGeMatrix3d before = m;
  ASSERT_TRUE(normalizeScaleToXAxis(m));
  expectSameMatrix(m, before);
}

// A sheared transform keeps its axis directions; it stays sheared, so the caller
// tests and normalises again at every edge.
TEST(ScaleNormalization, ShearedAxesKeepTheirDirections) {
  AcGeMatrix3d m = coordSystem({0, 0, 0}, {3, 0, 0}, {1, 1, 0}, {0, 0, 0.5});
  ASSERT_TRUE(normalizeScaleToXAxis(m));
  AcGePoint3d o;
  AcGeVector3d x, y, z;
  m.getCoordSystem(o, x, y, z);
  expectNear(x, {3, 0, 0});
  expectNear(y, AcGeVector3d(1, 1, 0) * (3 / std::sqrt(2.0)));
  expectNear(z, {0, 0, 3});
  EXPECT_FALSE(m.isUniScaledOrtho());
}

// Axes that cannot be normalised: the call refuses and leaves the transform as it
// was, so that no non-number reaches the drawing.
TEST(ScaleNormalization, RefusesWhatCannotBeNormalised) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    AcGePoint3d origin;
    AcGeVector3d x, y, z;
    bool finite;  // every entry a number: the refusal names a zero length axis
  };
  const Case cases[] = {
      {"zero Y axis", {1, 2, 3}, {2, 0, 0}, {0, 0, 0}, {0, 0, 3}, true},
      {"zero Z axis", {1, 2, 3}, {2, 0, 0}, {0, 1, 0}, {0, 0, 0}, true},
      {"zero X axis", {1, 2, 3}, {0, 0, 0}, {0, 1, 0}, {0, 0, 3}, true},
      {"Y axis too long to measure", {0, 0, 0}, {2, 0, 0}, {0, 1e308, 1e308}, {0, 0, 3}, true},
      {"X axis of NaN", {0, 0, 0}, {nan, 0, 0}, {0, 1, 0}, {0, 0, 3}, false},
      {"infinite origin", {inf, 0, 0}, {2, 0, 0}, {0, 1, 0}, {0, 0, 3}, false},
      {"infinite Z axis", {0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {0, 0, -inf}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AcGeMatrix3d m = coordSystem(c.origin, c.x, c.y, c.z);
    AcGeMatrix3d before = m;
    EXPECT_EQ(isFiniteTransform(m), c.finite);
    EXPECT_FALSE(normalizeScaleToXAxis(m));
    for (unsigned r = 0; r < 4; ++r)
      for (unsigned col = 0; col < 4; ++col) {
        if (std::isnan(before(r, col)))
          EXPECT_TRUE(std::isnan(m(r, col)));
        else
          EXPECT_EQ(m(r, col), before(r, col)) << r << col;
      }
  }
}

}  // namespace
