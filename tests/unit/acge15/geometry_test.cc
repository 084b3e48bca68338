// Vectors, points and transforms.
#include <gtest/gtest.h>

#include <cmath>

#include "gemat3d.h"

namespace {

// Checks vector, point and matrix arithmetic against results worked out by hand and against
// identities such as a matrix times its inverse. Results that pick up rounding go through the two
// near overloads, which compare within a tolerance and print the values that differ. Matrices are
// composed from translations, rotations and scalings, or spelled out through rows where a special
// shape is needed. They act on column vectors: the first three columns are the axes and the fourth
// is the translation.
const double kPi = 3.14159265358979323846;

::testing::AssertionResult near(const AcGeMatrix3d& a, const AcGeMatrix3d& b, double tol = 1e-9) {
  // Stops at the first entry outside the tolerance, so a failure names one row and column.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (std::fabs(a.entry[r][c] - b.entry[r][c]) > tol)
        return ::testing::AssertionFailure() << "entry " << r << "," << c << ": " << a.entry[r][c]
                                             << " vs " << b.entry[r][c];
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult near(const AcGeVector3d& a, const AcGeVector3d& b, double tol = 1e-9) {
  // Measures the length of the difference, not each coordinate alone. A NaN length compares false
  // and so ends as a failure.
  if ((a - b).length() <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

// Fills the matrix row by row: value 4 lands in entry[1][0] and value 7 in entry[1][3]. It expects
// sixteen values, since i / 4 has to stay below 4.
AcGeMatrix3d rows(std::initializer_list<double> values) {
  AcGeMatrix3d m;
  int i = 0;
  for (double v : values) {
    m.entry[i / 4][i % 4] = v;
    ++i;
  }
  return m;
}

// A zero vector has no direction, and dividing by its length would give NaN, so it comes back
// unchanged. For a length of 1e-14 the test only asks that no NaN appears. The ordinary case is
// (3, 0, 4), of length 5, giving (0.6, 0, 0.8).
TEST(Vector, NormalOfAZeroVectorIsItselfAndNeverNaN) {
  AcGeVector3d zero;
  AcGeVector3d n = zero.normal();
  EXPECT_EQ(n.x, 0);
  EXPECT_EQ(n.y, 0);
  EXPECT_EQ(n.z, 0);
  AcGeVector3d tiny(1e-14, 0, 0);
  tiny.normalize();
  EXPECT_FALSE(std::isnan(tiny.x));
  EXPECT_TRUE(near(AcGeVector3d(3, 0, 4).normal(), AcGeVector3d(0.6, 0, 0.8), 1e-15));
  EXPECT_TRUE(zero.isZeroLength());
  EXPECT_FALSE(AcGeVector3d(1e-6, 0, 0).isZeroLength());
}

TEST(Vector, ProductsAndTests) {
  AcGeVector3d x = AcGeVector3d::kXAxis, y = AcGeVector3d::kYAxis;
  EXPECT_TRUE(near(x.crossProduct(y), AcGeVector3d::kZAxis));
  EXPECT_TRUE(near(y.crossProduct(x), -AcGeVector3d::kZAxis));
  // 1*4 + 2*(-5) + 3*6 = 12.
  EXPECT_EQ(AcGeVector3d(1, 2, 3).dotProduct(AcGeVector3d(4, -5, 6)), 12);
  EXPECT_TRUE(x.isPerpendicularTo(y * 100));
  EXPECT_FALSE(x.isPerpendicularTo(AcGeVector3d(1, 1, 0)));
  // A zero vector is perpendicular to nothing, although its dot product with x is 0.
  EXPECT_FALSE(x.isPerpendicularTo(AcGeVector3d()));
  // Equality allows for rounding: 1e-13 passes and 0.001 doesn't. For points, the default
  // tolerance is held between 1e-11 and 1e-9 by the two checks that follow.
  EXPECT_TRUE(AcGeVector3d(1, 2, 3) == AcGeVector3d(1, 2, 3 + 1e-13));
  EXPECT_TRUE(AcGeVector3d(1, 2, 3) != AcGeVector3d(1, 2, 3.001));
  EXPECT_TRUE(AcGePoint3d(1, 2, 3).isEqualTo(AcGePoint3d(1, 2, 3 + 1e-11)));
  EXPECT_FALSE(AcGePoint3d(1, 2, 3).isEqualTo(AcGePoint3d(1, 2, 3 + 1e-9)));
  EXPECT_DOUBLE_EQ(AcGePoint3d(1, 1, 1).distanceTo(AcGePoint3d(4, 5, 1)), 5);
}

// The rotation is the right factor and acts first: (1, 0, 0) turns to (0, 1, 0), then moves to
// (10, 21, 30). The vector stops at (0, 1, 0), because translation doesn't apply to directions.
TEST(Matrix, PointsMoveAndVectorsOnlyTurn) {
  AcGeMatrix3d m = AcGeMatrix3d::translation(AcGeVector3d(10, 20, 30)) *
                   AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis);
  AcGePoint3d p = m * AcGePoint3d(1, 0, 0);
  EXPECT_TRUE(near(p.asVector(), AcGeVector3d(10, 21, 30)));
  AcGeVector3d v(1, 0, 0);
  v.transformBy(m);
  EXPECT_TRUE(near(v, AcGeVector3d(0, 1, 0)));
  AcGePoint3d q(1, 0, 0);
  q.transformBy(m);
  EXPECT_TRUE(near(q.asVector(), p.asVector()));
}

// With t * s the point doubles to (2, 2, 2) and then moves to (7, 2, 2). With s * t it moves to
// (6, 1, 1) first and then doubles to (12, 2, 2).
TEST(Matrix, ProductOrderActsRightFactorFirst) {
  AcGeMatrix3d t = AcGeMatrix3d::translation(AcGeVector3d(5, 0, 0));
  AcGeMatrix3d s = AcGeMatrix3d::scaling(2);
  AcGePoint3d p(1, 1, 1);
  EXPECT_TRUE(near((t * s * p).asVector(), AcGeVector3d(7, 2, 2)));
  EXPECT_TRUE(near((s * t * p).asVector(), AcGeVector3d(12, 2, 2)));
  // postMultBy and *= put the argument on the right, preMultBy puts it on the left, and
  // setToProduct keeps the order of its arguments.
  AcGeMatrix3d a = t;
  a.postMultBy(s);
  EXPECT_TRUE(near(a, t * s));
  AcGeMatrix3d b = t;
  b.preMultBy(s);
  EXPECT_TRUE(near(b, s * t));
  AcGeMatrix3d c = t;
  c *= s;
  EXPECT_TRUE(near(c, t * s));
  AcGeMatrix3d d;
  d.setToProduct(s, t);
  EXPECT_TRUE(near(d, s * t));
}

// The axis has length 5 to show that only its direction counts. Half a turn about (1, 1, 0) takes
// the offset (1, 0, 0) to (-1, 0, 0), hence (0, 1, 0). Scaling by 3 stretches the same offset to
// (3, 0, 0), hence (4, 1, 0).
TEST(Matrix, RotationAndScalingAboutACenter) {
  AcGePoint3d center(1, 1, 0);
  AcGeMatrix3d r = AcGeMatrix3d::rotation(kPi, AcGeVector3d(0, 0, 5), center);
  EXPECT_TRUE(near((r * AcGePoint3d(2, 1, 0)).asVector(), AcGeVector3d(0, 1, 0)));
  EXPECT_TRUE(near((r * center).asVector(), center.asVector()));
  AcGeMatrix3d s = AcGeMatrix3d::scaling(3, center);
  EXPECT_TRUE(near((s * AcGePoint3d(2, 1, 0)).asVector(), AcGeVector3d(4, 1, 0)));
  AcGeMatrix3d ns;
  ns.setToScaling(AcGeScale3d(1, 2, 3));
  EXPECT_TRUE(near((ns * AcGePoint3d(1, 1, 1)).asVector(), AcGeVector3d(1, 2, 3)));
  // A zero axis gives no direction to turn about, so the result is the identity.
  EXPECT_TRUE(near(AcGeMatrix3d::rotation(1, AcGeVector3d()), AcGeMatrix3d::kIdentity));
}

TEST(Matrix, InverseUndoesTheTransform) {
  AcGeMatrix3d m = AcGeMatrix3d::translation(AcGeVector3d(3, -4, 5)) *
                   AcGeMatrix3d::rotation(0.7, AcGeVector3d(1, 2, 3)) *
                   rows({2, 0.5, 0, 0, 0, 3, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1});
  EXPECT_TRUE(near(m * m.inverse(), AcGeMatrix3d::kIdentity));
  EXPECT_TRUE(near(m.inverse() * m, AcGeMatrix3d::kIdentity));
  EXPECT_NEAR(m.det() * m.inverse().det(), 1, 1e-12);
  EXPECT_NEAR(m.det(), -6, 1e-12);
  AcGeMatrix3d flat = AcGeMatrix3d::kIdentity;
  flat.entry[2][2] = 0;
  EXPECT_TRUE(flat.isSingular());
  EXPECT_FALSE(m.isSingular());
  // Singular relative to the axes' lengths: a small uniform scale has an inverse.
  EXPECT_FALSE(AcGeMatrix3d::scaling(1e-5).isSingular());
  AcGeMatrix3d smallFlat = AcGeMatrix3d::scaling(1e-4);  // its Z axis almost along X
  smallFlat.entry[0][2] = 1e-4;
  smallFlat.entry[2][2] = 1e-20;
  EXPECT_TRUE(smallFlat.isSingular());
  EXPECT_TRUE(near(flat.inverse(), AcGeMatrix3d::kIdentity));  // no infinities
}

// The axes differ in length, so a mix-up of rows and columns would show. The point (1, 1, 1) maps
// to origin + x + y + z = (-1, 3, 3.5).
TEST(Matrix, CoordSystemRoundTrip) {
  AcGePoint3d origin(1, 2, 3);
  AcGeVector3d x(0, 1, 0), y(-2, 0, 0), z(0, 0, 0.5);
  AcGeMatrix3d m;
  m.setCoordSystem(origin, x, y, z);
  EXPECT_TRUE(near((m * AcGePoint3d(1, 1, 1)).asVector(), AcGeVector3d(-1, 3, 3.5)));
  AcGePoint3d o2;
  AcGeVector3d x2, y2, z2;
  m.getCoordSystem(o2, x2, y2, z2);
  EXPECT_TRUE(near(o2.asVector(), origin.asVector()));
  EXPECT_TRUE(near(x2, x));
  EXPECT_TRUE(near(y2, y));
  EXPECT_TRUE(near(z2, z));
  EXPECT_EQ(m.entry[3][0], 0);
  EXPECT_EQ(m.entry[3][3], 1);
  // The axes have lengths 1, 2 and 0.5, and scale() gives the longest.
  EXPECT_DOUBLE_EQ(m.scale(), 2);
}

TEST(Matrix, UniformlyScaledOrthogonalCases) {
  struct Row {
    const char* name;
    AcGeMatrix3d m;
    bool expected;
  };
  const double nan = std::nan(""), inf = HUGE_VAL;
  AcGeMatrix3d tiny = AcGeMatrix3d::scaling(1e-6) * AcGeMatrix3d::rotation(0.3, AcGeVector3d(1, 1, 0));
  const Row cases[] = {
      {"identity", AcGeMatrix3d::kIdentity, true},
      {"rotated, moved, scaled by 250",
       AcGeMatrix3d::translation(AcGeVector3d(9, 9, 9)) * AcGeMatrix3d::scaling(250) *
           AcGeMatrix3d::rotation(1.1, AcGeVector3d(1, -2, 0.5)),
       true},
      {"mirrored", rows({-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}), true},
      {"very small scale", tiny, true},
      {"non-uniform scale", rows({1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}), false},
      {"shear of equal axis lengths",
       rows({1, 0.6, 0, 0, 0, 0.8, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}), false},
      {"slightly off length", rows({1, 0, 0, 0, 0, 1 + 1e-9, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}), false},
      // The lengths are compared relative to the longest, at any scale.
      {"slightly off length at a very small scale",
       rows({1e-6, 0, 0, 0, 0, 1e-6 * (1 + 1e-9), 0, 0, 0, 0, 1e-6, 0, 0, 0, 0, 1}), false},
      {"zero", rows({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}), false},
      {"flattened", rows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}), false},
      {"not a number in the Y axis", rows({1, nan, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}), false},
      {"not a number in the Z axis", rows({1, 0, 0, 0, 0, 1, nan, 0, 0, 0, 1, 0, 0, 0, 0, 1}), false},
      {"infinite translation", rows({1, 0, 0, inf, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}), false},
  };
  for (const Row& row : cases) EXPECT_EQ(row.m.isUniScaledOrtho(), row.expected) << row.name;
  AcGeTol loose;
  loose.setEqualVector(1e-6);
  EXPECT_TRUE(rows({1, 0, 0, 0, 0, 1 + 1e-9, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}).isUniScaledOrtho(loose));
}

TEST(Matrix, PlaneAxesFollowTheArbitraryAxisRule) {
  struct Row {
    const char* name;
    AcGeVector3d normal, xAxis;
  };
  const double s = 1 / std::sqrt(2.0);
  // X is Y x N when both the x and y of the unit normal are below 1/64 = 0.015625, and Z x N
  // otherwise. So 0.01 is inside and gives an X axis close to world X, while 0.02 is outside and
  // gives (0, 1, 0).
  const Row cases[] = {
      {"world Z", {0, 0, 1}, {1, 0, 0}},
      {"minus Z", {0, 0, -1}, {-1, 0, 0}},
      {"world X (Z x N)", {1, 0, 0}, {0, 1, 0}},
      {"world Y (Z x N)", {0, 1, 0}, {-1, 0, 0}},
      {"tilted in XZ, long", {2, 0, 2}, {0, 1, 0}},
      {"near Z, inside 1/64 (Y x N)", {0.01, 0.01, 1},
       AcGeVector3d(0, 1, 0).crossProduct(AcGeVector3d(0.01, 0.01, 1).normal()).normal()},
      {"just outside 1/64 (Z x N)", {0.02, 0, 1}, AcGeVector3d(0, 1, 0)},
      {"diagonal", {1, 1, 0}, {-s, s, 0}},
  };
  // The normal needn't have unit length, but the axes must: (2, 0, 2) still yields an unscaled
  // frame. A determinant of 1 also shows that the frame is right-handed.
  for (const Row& row : cases) {
    SCOPED_TRACE(row.name);
    AcGeMatrix3d m = AcGeMatrix3d::planeToWorld(row.normal);
    AcGePoint3d o;
    AcGeVector3d x, y, z;
    m.getCoordSystem(o, x, y, z);
    EXPECT_TRUE(near(o.asVector(), AcGeVector3d()));
    EXPECT_TRUE(near(x, row.xAxis));
    EXPECT_TRUE(near(z, row.normal.normal()));
    EXPECT_TRUE(near(y, z.crossProduct(x)));
    EXPECT_TRUE(m.isUniScaledOrtho());
    EXPECT_NEAR(m.det(), 1, 1e-12);
  }
  EXPECT_TRUE(near(AcGeMatrix3d::planeToWorld(AcGeVector3d()), AcGeMatrix3d::kIdentity));
}

}  // namespace
